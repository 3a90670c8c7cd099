// The system's share sheet: a picture or a text.
#pragma once

#include <string>

namespace engine {

class Texture;

class ShareService {
  public:
    virtual ~ShareService() = default;
    // Opens the share sheet with the picture; the result is not reported.
    virtual void ShareImage(const Texture& image) = 0;
    // Opens the share sheet with the text; the result is not reported.
    virtual void ShareText(const std::string& text) = 0;
};

}  // namespace engine
