#pragma once
// The folders of this tree that tests read. The build writes them into one small generated source
// per test program, and ARCADE_TEST_DIR, ARCADE_BINARY_DIR and ARCADE_CONTENT_DIR name these
// calls: every other object of the tests is then the same in any clone, and ccache shares it.
// (Included into every test source by the build.)

namespace arcade_tree {

/// The test folder of the program (tests/<folder>).
const char* TestDir();
/// The build tree.
const char* BinaryDir();
/// The content sources (content/).
const char* ContentDir();

}  // namespace arcade_tree
