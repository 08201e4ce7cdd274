#pragma once

namespace app {

// The opening text screen: title, "any key to continue", one key, screen cleared.
// Leaves blue on light grey in force for the text dialogue that follows.
void preface();

}  // namespace app
