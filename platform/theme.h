// A look of the game: the pictures it draws in place of the standard ones and the interface
// colours it draws in others. Both backends draw every widget through the engine's current theme
// (Engine::theme()); the scenes keep the standard names and colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace engine {

class Theme {
  public:
    // The standard look: every picture and colour as the scene gives it.
    Theme() = default;

    // Reads a theme's table (data/themes/<name>.txt, written by scripts/make-art):
    //   name = Dark                     the theme's name
    //   folder = dark                   where its own pictures lie, under the art folder
    //   pictures = tile board ...       the pictures it draws from there
    //   colour #2b2d42 = #eceef8        a colour of any widget drawn as another
    //   text #3d63dd = #9db4ff          the same for texts only (before the colour lines)
    // '#' at the start of a line is a comment. A line it cannot read is skipped with an error
    // line naming the file and line; a file that cannot be read, or names no theme, gives
    // nullopt with one error line.
    static std::optional<Theme> Read(const std::filesystem::path& file);
    // The same from the table's text; source names it in error lines.
    static std::optional<Theme> Parse(std::string_view text, const std::string& source);

    // "Standard" for the default theme.
    const std::string& name() const { return name_; }
    // The picture drawn for sprite: the theme's own ("dark/tile") when it has one, else sprite.
    const std::string& Picture(const std::string& sprite) const;
    // The colour an image (and any widget but a text) of colour c is drawn in; alpha is kept.
    Color ImageColor(Color c) const { return Map(colours_, c); }
    // The colour a text of colour c is drawn in: the theme's text colour for it, else as an image.
    Color TextColor(Color c) const;
    bool operator==(const Theme& other) const { return name_ == other.name_; }

  private:
    // A handful of entries each: plain lists (the pictures sorted by name) keep the browser's
    // program small.
    using Colours = std::vector<std::pair<uint32_t, Color>>;
    static uint32_t Key(Color c);
    static Color Map(const Colours& table, Color c);
    static void Put(Colours& table, Color from, Color to);

    std::string name_ = "Standard";
    std::vector<std::pair<std::string, std::string>> pictures_;
    Colours colours_;
    Colours texts_;
};

}  // namespace engine
