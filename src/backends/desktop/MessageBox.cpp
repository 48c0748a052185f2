// MessageBox.cpp — SDL's simple message box, usable before SDL's video is started.
#include "backends/desktop/MessageBox.h"

#include <SDL2/SDL.h>

namespace desktop {

bool ShowErrorBox(const std::string& title, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace desktop
