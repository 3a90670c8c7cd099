// The desktop's caches of decoded pictures and of copies at the sizes shown: what a frame uses
// stays, the rest goes once a budget in bytes is passed, and what went comes back when asked.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/flat_textures.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/readable_textures.h"
#include "sdl_fixture.h"

using engine::sdl::FlatTextures;
using engine::sdl::Pictures;

namespace {

// A software renderer on a surface of its own: textures whose pixels the CPU can read.
class CacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        ASSERT_TRUE(engine::sdl::LockShowsPixels(renderer_));
    }
    void TearDown() override {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (target_)
            SDL_FreeSurface(target_);
    }
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

long BytesOf(const engine::sdl::Picture& p) {
    return static_cast<long>(p.width) * p.height * 4;
}

// The pieces are drawn every frame of play; the icons of the panels now and then.
TEST_F(CacheTest, PicturesInUseAreNeverDecodedAgainAndTheRestKeepWithinTheBudget) {
    Pictures pictures(renderer_, sdltest::AssetDir() / "art", true);
    const std::vector<std::string> always = {"piece1", "piece2", "glow"};
    const std::vector<std::string> now_and_then = {
        "icon_home",  "icon_rate",  "icon_share", "icon_music",  "icon_sound", "icon_close",
        "icon_crown", "icon_trash", "icon_undo",  "icon_reload", "icon_play",  "icon_web"};
    long inUse = 0;
    for (const auto& name : always)
        inUse += BytesOf(pictures.Get(name));
    ASSERT_GT(inUse, 0);
    // Room for the pictures in use and one more icon (64 KB).
    const long budget = inUse + 70 * 1024;
    pictures.SetBudget(budget);
    for (int frame = 0; frame < 400; ++frame) {
        for (const auto& name : always)
            ASSERT_NE(pictures.Texture(pictures.Get(name)), nullptr) << name;
        // Every tenth frame another panel's icon, which the next frames no longer draw.
        if (frame % 10 == 0) {
            const auto& icon = pictures.Get(now_and_then[frame / 10 % now_and_then.size()]);
            ASSERT_NE(pictures.Texture(icon), nullptr) << icon.name;
        }
        pictures.EndFrame();
        EXPECT_LE(pictures.loadedBytes(), budget) << "frame " << frame;
    }
    // Each picture in use was decoded once; the icons each time they came back after going.
    const int decodedOnce = static_cast<int>(always.size() + now_and_then.size());
    EXPECT_GE(pictures.decoded(), decodedOnce + 20);
    const int before = pictures.decoded();
    for (int frame = 0; frame < 50; ++frame) {
        for (const auto& name : always)
            pictures.Texture(pictures.Get(name));
        pictures.EndFrame();
    }
    EXPECT_EQ(pictures.decoded(), before) << "pictures in use were decoded again";
    EXPECT_GT(pictures.releasedBytes(), 0);
}

TEST_F(CacheTest, WithoutABudgetEveryDecodedPictureStays) {
    Pictures pictures(renderer_, sdltest::AssetDir() / "art", true);
    for (const char* name : {"piece1", "icon_home", "panel"})
        pictures.Texture(pictures.Get(name));
    const long loaded = pictures.loadedBytes();
    for (int frame = 0; frame < 600; ++frame)
        pictures.EndFrame();
    EXPECT_EQ(pictures.loadedBytes(), loaded);
    EXPECT_EQ(pictures.releasedBytes(), 0);
}

// A piece that grows makes a copy at every size it passes through; the board's copy is drawn in
// every frame and must stay the same texture throughout.
TEST_F(CacheTest, CopiesAtPassingSizesGoWhileTheCopiesOnScreenStay) {
    Pictures pictures(renderer_, sdltest::AssetDir() / "art", true);
    const engine::sdl::Picture& board = pictures.Get("board");
    const engine::sdl::Picture& piece = pictures.Get("piece3");
    constexpr long kBudget = 512 * 1024;
    FlatTextures flats(renderer_, true, kBudget);
    auto request = [](const engine::sdl::Picture& p, int size) {
        FlatTextures::Request q;
        q.source = &p;
        q.sourceW = p.width;
        q.sourceH = p.height;
        q.width = q.height = size;
        return q;
    };
    const FlatTextures::Request boardAt = request(board, 300);  // 352 KB
    const uint64_t boardCopy = flats.Make(boardAt, pictures.Texture(board)).serial;
    flats.EndFrame();
    for (int frame = 0; frame < 200; ++frame) {
        const FlatTextures::Flat* kept = flats.Find(boardAt);
        ASSERT_NE(kept, nullptr) << "frame " << frame;
        EXPECT_EQ(kept->serial, boardCopy) << "the board's copy was made again";
        // The growing piece: a new size every frame, from 40 to 139 pixels, twice.
        const FlatTextures::Request pieceAt = request(piece, 40 + frame % 100);
        if (!flats.Find(pieceAt)) {
            ASSERT_NE(flats.Make(pieceAt, pictures.Texture(piece)).texture, nullptr);
        }
        flats.EndFrame();
        // What the frame drew stays even beyond the budget; nothing else does then.
        const long drawn = 300L * 300 * 4 + static_cast<long>(pieceAt.width) * pieceAt.height * 4;
        EXPECT_LE(flats.bytes(), std::max(kBudget, drawn)) << "frame " << frame;
    }
    EXPECT_GT(flats.releasedBytes(), 0);
    EXPECT_LT(flats.size(), 20u);
}

// Copies made straight into readable textures hold what the renderer would draw into a target.
TEST_F(CacheTest, AStretchedCopyMatchesTheRenderersOwn) {
    Pictures pictures(renderer_, sdltest::AssetDir() / "art", true);
    const engine::sdl::Picture& panel = pictures.Get("panel");
    SDL_Texture* source = pictures.Texture(panel);
    ASSERT_NE(source, nullptr);
    // Nine parts of a sliced picture drawn larger: corners as they are, the rest stretched.
    const int w = 250, h = 170, b = 40;
    const SDL_Rect from[3] = {{0, 0, b, b},
                              {b, b, panel.width - 2 * b, panel.height - 2 * b},
                              {panel.width - b, 0, b, b}};
    const SDL_Rect to[3] = {{0, 0, b, b}, {b, b, w - 2 * b, h - 2 * b}, {w - b, 0, b, b}};
    SDL_Texture* made = engine::sdl::ReadableStretched(renderer_, source, w, h, from, to, 3);
    ASSERT_NE(made, nullptr);
    SDL_Texture* drawn =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    ASSERT_NE(drawn, nullptr);
    SDL_SetRenderTarget(renderer_, drawn);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    for (int k = 0; k < 3; ++k)
        SDL_RenderCopy(renderer_, source, &from[k], &to[k]);
    std::vector<Uint8> expected(static_cast<size_t>(w) * h * 4);
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), w * 4),
        0);
    SDL_SetRenderTarget(renderer_, nullptr);
    engine::sdl::SourcePixels got;
    ASSERT_TRUE(engine::sdl::LockPixels(made, got));
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            differing += got.pixels[y * got.pitch + x] != expected[(y * w * 4) + x];
    SDL_UnlockTexture(made);
    EXPECT_EQ(differing, 0);
    SDL_DestroyTexture(drawn);
    SDL_DestroyTexture(made);
}

}  // namespace
