// zentaris: the game in a window. It runs from its own folder, so media/ and score.zts
// sit beside the program wherever it is started from.
#include "app/main_loop.h"
#include "platform/platform_control.h"
#include "records/records_folder.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int, char**) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, (size_t)n);
        if (chdir(path.substr(0, path.rfind('/')).c_str()) != 0)
            perror("zentaris: cannot enter the program's folder");
    }
    std::string busy;
    if (!TakeRecordsFolder(busy)) {
        PlatformShowMessage(busy.c_str());
        return 3;
    }
    PlatformConfigure(PlatformConfig{});
    return RunGame(nullptr);
}
