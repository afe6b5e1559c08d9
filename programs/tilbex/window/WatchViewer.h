#pragma once
#include <string>

struct ViewerOptions;

// Whether the options of `tilbex show` go with --watch; false with a message.
bool checkWatchOptions(const ViewerOptions& options, std::string& error);

// `tilbex show FILE --watch`: the painting of a script file in a window of
// its own, compiled again whenever the file changes, with the worded error
// in a notes strip over the picture while the file does not compile.
int runWatchViewer(const ViewerOptions& options);
