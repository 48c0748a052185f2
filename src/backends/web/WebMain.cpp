// WebMain.cpp — the page's program: the game with the web backend, its data in the page's store.
#include "app/Application.h"
#include "backends/web/WebBackend.h"

#include <cerrno>
#include <spawn.h>

// A page starts no programs; the link opener (which the page only records with) still names the call.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
    char* const[], char* const[])
{
    return ENOSYS;
}

int main()
{
    // /data is the folder the page's script keeps in IndexedDB (mounted and loaded before main runs).
    // The console shows warnings, as a desktop terminal does; every line is in the data folder's log.
    std::vector<std::string> args { "--data-dir", "/data" };
    return app::RunApplication(args, std::make_unique<web::WebBackend>());
}
