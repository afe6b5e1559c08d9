/*
 * Connects the core's platform hooks to their POSIX implementations by handing over functions and
 * objects. The settings store and the user's painting both start from
 * `FileSettingsBackend::defaultFolder`, which keeps them in the same folder.
 */
#include "collection/posix/PosixBackends.h"

#include <string>

#include "buffers/LargeBlock.h"
#include "buffers/posix/HugePages.h"
#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "collection/posix/PosixScriptFile.h"
#include "engine/ThreadPriority.h"
#include "engine/posix/NiceThreadPriority.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "settings/posix/ProgramFileTime.h"

namespace {

SettingsBackend* userFolder() {
    // Built at the first call and kept for the rest of the process, so the folder is settled then.
    static FileSettingsBackend store(FileSettingsBackend::defaultFolder());
    return &store;
}

// Where there is no module folder to write to, the user's painting lives in
// the settings folder.
bool userScriptPath(std::string& path) {
    std::string folder = FileSettingsBackend::defaultFolder();
    if (folder.empty()) return false;
    path = folder + "/MyScript.tbs";
    return true;
}

}  // namespace

void installPosixBackends() {
    SettingsStore::setPlatformBackend(&userFolder);
    Museum::setPlatformUserScriptPathSource(&userScriptPath);
    // From here on `ScriptFile::read` uses this reader for each path that is not empty.
    ScriptFile::setReader(&readScriptFileNonBlocking);
    ProductInfo::setProgramTimeSource(&programFileTime);
    ThreadPriority::setScheduler(niceThreadScheduler());
    LargeBlock::setPages(hugePages());
}
