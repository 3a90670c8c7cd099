// A desktop backend on SDL's dummy video driver (no display needed) with an engine around it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace sdltest {

inline std::filesystem::path AssetDir() {
    return std::filesystem::path(TESSALY_SOURCE_DIR) / "data";
}

// Every SDL test runs without a display: SDL's dummy video driver and silent audio.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::unique_ptr<engine::sdl::SdlBackend> MakeBackend(int width = 540, int height = 960) {
    UseDummyDrivers();
    engine::sdl::BackendOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.assetDir = AssetDir();
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    EXPECT_TRUE(backend) << "no backend: " << error;
    return backend;
}

// The RGBA pixel at screen point (x, y) of a picture of rows bottom up.
struct Pixel {
    int r, g, b, a;
};
inline Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t k = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
}
inline bool Near(Pixel p, engine::Color c, int tolerance = 3) {
    auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(p.r - channel(c.r)) <= tolerance && std::abs(p.g - channel(c.g)) <= tolerance &&
           std::abs(p.b - channel(c.b)) <= tolerance;
}

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = MakeBackend();
        ASSERT_TRUE(backend);
        engine = std::make_unique<engine::Engine>(*backend);
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    // The scene drawn off-screen at the screen's size.
    std::vector<uint8_t> Shot() {
        engine::RenderTexture target(backend->ScreenWidth(), backend->ScreenHeight(), 24);
        backend->RenderTo(*engine, target);
        return target.pixels();
    }

    std::unique_ptr<engine::sdl::SdlBackend> backend;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace sdltest
