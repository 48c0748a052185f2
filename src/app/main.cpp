// main.cpp — the letterloom executable.
#include "app/Application.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunApplication(args);
}
