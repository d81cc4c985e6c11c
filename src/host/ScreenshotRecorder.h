#pragma once
// Writes the framebuffer as PNG files: every N frames ("frame-000060.png") and when the
// engine stops ("exit-000060.png", the number being the last frame). The folder is made on
// the first write.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/FrontEnd.h"

namespace host {

class ScreenshotRecorder : public IFrontEnd {
  public:
    /// `everyFrames` 0: none during the run.
    ScreenshotRecorder(std::filesystem::path folder, int64_t everyFrames, bool atExit);

    void Present(const RenderTarget& framebuffer, int64_t frame) override;
    void Shutdown(const RenderTarget& framebuffer, int64_t lastFrame) override;

    /// The files written so far, in order.
    const std::vector<std::filesystem::path>& Written() const { return written_; }

  private:
    void Write(const std::string& name, const RenderTarget& framebuffer);

    std::filesystem::path folder_;
    int64_t every_;
    bool atExit_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace host
