#pragma once
#include <string>

// Why the user's own painting (Museum::userScriptPath) is not what the museum
// shows, in words for the person who wrote it: a file that is there but is
// not in the museum (a folder, a pipe, unreadable, too large), or one that a
// NUL byte ends early. Empty when it is fine or simply not there.
std::string userScriptNotice();
