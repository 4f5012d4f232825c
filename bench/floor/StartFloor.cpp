// The floor of the game's headless start: what any program must do to show one frame of text
// the way the game's headless path does, and no more. SDL with no video subsystem, an offscreen
// surface, SDL's software renderer, the font found through fontconfig, one line of text drawn
// blended; then it stops. StartUpBench runs it beside `glowtile --headless --frames 1`.
#include "platform/sdl/FontLocator.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <optional>
#include <string>

int main() {
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "start_floor: cannot start SDL\n");
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    const std::optional<std::string> font =
        platform::FontLocator::FindFamily(platform::FontLocator::DefaultFamily);
    TTF_Font* opened = font ? TTF_OpenFont(font->c_str(), 48) : nullptr;
    if (renderer == nullptr || opened == nullptr) {
        std::fprintf(stderr, "start_floor: no renderer or no font\n");
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 8, 10, 20, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(opened, "Glow Tile Cascade", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text != nullptr ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (texture == nullptr) {
        std::fprintf(stderr, "start_floor: cannot draw the text\n");
        return 1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect where{40, 100, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(opened);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
