#pragma once
// The services' answers to what the language layer asks of them (`LanguageServices`): the system
// dialog, the analytics page views and the publisher's translation library.

namespace tfw {

class LanguageAnswers {
public:
    LanguageAnswers() = delete;
    /// Installs the answers, once per run; the first application to become current does so.
    static void Install();
};

}  // namespace tfw
