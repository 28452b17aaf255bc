#include "engine/backends/sdl/SdlTextures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <limits>

#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/Workers.h"

namespace Engine {

namespace {
// Counted in the world's time, not in frames: a screen at rest draws a few frames a second.
constexpr double kForgetAfterSeconds = 10;
constexpr double kSweepEverySeconds = 1;
constexpr std::size_t kMaxTexts = 512;
constexpr int kMaxFontPixels = 400;
// Half a frame at 60 a second: a growing effect asks for a new size every few frames.
constexpr double kDrawingBudgetSeconds = 0.008;
// Frames a size too costly for a frame's budget is shown scaled before it is drawn anyway.
constexpr int kFramesBeforeDrawing = 12;

std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec)) return p;
    return {};
}
}  // namespace

// ---- pictures -------------------------------------------------------------------

ImageCache::ImageCache(SDL_Renderer* renderer)
    : renderer_(renderer),
      drawingBudget_(WorkersAvailable() ? std::numeric_limits<double>::infinity() : kDrawingBudgetSeconds) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxSize_ = std::min({maxSize_, info.max_texture_width, info.max_texture_height});
}

ImageCache::~ImageCache() {
    Clear();
    if (dot_) SDL_DestroyTexture(dot_);
}

void ImageCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    opaque_.clear();
    standIns_.clear();
    waiting_.clear();
    secondsPerPixel_.clear();
    ahead_.clear();  // drawn from pictures that may be gone
}

int ImageCache::Bucket(int pixels) {
    const int n = std::max(pixels, 1);
    int pow2 = 1;
    while (pow2 < n) pow2 <<= 1;
    const int step = std::max(16, pow2 / 8);  // at most an eighth too large
    return (n + step - 1) / step * step;
}

// Transparent pixels next to visible ones take their neighbours' colour, so that linear
// filtering of straight alpha does not darken the edges of a scaled picture. Done where
// the picture is drawn (a worker), in place; an opaque picture has nothing to bleed.
static void BleedEdges(Bitmap& bitmap) {
    const int w = bitmap.width, h = bitmap.height;
    PixelBytes& rgba = bitmap.rgba;
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) return;
    const auto at = [w](int x, int y) { return (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4; };
    // Only fully transparent pixels change, and each reads only neighbours that are not
    // (their colour never changes), so the picture can be filled in place.
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    bitmap.opaque = opaque;
    if (opaque) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (rgba[at(x, y) + 3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint8_t* n = &rgba[at(nx, ny)];
                    r += n[0] * n[3], g += n[1] * n[3], b += n[2] * n[3], weight += n[3];
                }
            if (weight == 0) continue;
            std::uint8_t* p = &rgba[at(x, y)];
            p[0] = std::uint8_t(r / weight), p[1] = std::uint8_t(g / weight), p[2] = std::uint8_t(b / weight);
        }
}

// An opaque picture's texture has the layout of SDL's software frame (ARGB8888 words),
// so that a scaled copy of it (a background a little larger than the screen) is one
// stretch straight into the frame, not a stretch into a picture of its own that is then
// converted and copied: the same pixels, in a quarter of the time. Pictures with
// transparent pixels keep RGBA: the software renderer blends those through another
// path, whose results differ by a level here and there.
constexpr Uint32 FormatOf(bool opaque) { return opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32; }

static void ToArgb(Bitmap& bitmap) {
    std::uint8_t* p = bitmap.rgba.data();
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) std::swap(p[i], p[i + 2]);
}

static Bitmap DrawForTexture(const ImageSource& source, int width, int height, const std::string& name) {
    Bitmap bitmap = source.draw(width, height);
    BleedEdges(bitmap);
    if (bitmap.opaque) ToArgb(bitmap);
    if (TimelineOn())
        TimelineMark("picture drawn",
                     (name + " " + std::to_string(width) + "x" + std::to_string(height)).c_str());
    return bitmap;
}

std::future<Bitmap> ImageCache::DrawOnWorker(const ImageSource& source, const Key& key) {
    return OnWorker([&source, key] {
        return DrawForTexture(source, std::get<1>(key), std::get<2>(key), std::get<0>(key));
    });
}

void ImageCache::Follow(int version) {
    if (version == version_) return;
    Clear();  // drawn from pictures that may be gone
    version_ = version;
}

SDL_Texture* ImageCache::Make(int width, int height, bool opaque) {
    if (!renderer_) return nullptr;
    return SDL_CreateTexture(renderer_, FormatOf(opaque), SDL_TEXTUREACCESS_STATIC, width, height);
}

SDL_Texture* ImageCache::Upload(const Bitmap& bitmap, SDL_Texture* made) {
    int w = 0, h = 0;
    Uint32 format = 0;
    if (made && (SDL_QueryTexture(made, &format, nullptr, &w, &h) != 0 || w != bitmap.width ||
                 h != bitmap.height || format != FormatOf(bitmap.opaque))) {
        SDL_DestroyTexture(made);
        made = nullptr;
    }
    SDL_Texture* texture = made ? made : Make(bitmap.width, bitmap.height, bitmap.opaque);
    if (!texture) return nullptr;
    ++made_;
    fresh_.push_back(texture);
    SDL_UpdateTexture(texture, nullptr, bitmap.rgba.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* ImageCache::Get(const ImageRegistry& images, const std::string& name, int width, int height) {
    Follow(images.version());
    const auto fit = [](int pixels, int screen) {
        const int bucket = Bucket(pixels);
        return pixels <= screen ? std::min(bucket, screen) : bucket;
    };
    width = std::min(fit(width, screenWidth_), maxSize_);
    height = std::min(fit(height, screenHeight_), maxSize_);
    Key key{name, width, height};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.usedAt = now_;
        return it->second.texture;
    }
    if (auto it = standIns_.find(key); it != standIns_.end()) return it->second;
    const ImageSource* source = images.Find(name);
    if (!source || !source->draw) {
        if (warned_.insert(name).second) LogWarning("No picture named '" + name + "'");
        return nullptr;
    }
    if (collecting_) {
        if (std::find(missing_.begin(), missing_.end(), key) == missing_.end())
            missing_.push_back(std::move(key));
        return nullptr;
    }
    if (auto it = ahead_.find(key); it != ahead_.end()) {
        Bitmap bitmap = it->second.get();
        ahead_.erase(it);
        return Add(std::move(key), std::move(bitmap));
    }
    return Add(std::move(key), DrawForTexture(*source, width, height, name));
}

SDL_Texture* ImageCache::Add(Key key, Bitmap bitmap, SDL_Texture* made) {
    Entry entry{nullptr, now_};
    if (bitmap.width > 0 && bitmap.height > 0 &&
        bitmap.rgba.size() == std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4) {
        entry.texture = Upload(bitmap, made);
        if (entry.texture && bitmap.opaque) opaque_.insert(entry.texture);
    } else {
        if (made) SDL_DestroyTexture(made);
        if (warned_.insert(std::get<0>(key)).second)
            LogWarning("Picture '" + std::get<0>(key) + "' drew no usable bitmap");
    }
    return entries_.emplace(std::move(key), entry).first->second.texture;
}

SDL_Texture* ImageCache::StandIn(const Key& key) {
    // The nearest made size, by area, of the same picture.
    const auto& [name, width, height] = key;
    const long wanted = long(width) * height;
    Entry* best = nullptr;
    long bestGap = 0;
    for (auto it = entries_.lower_bound(Key{name, 0, 0});
         it != entries_.end() && std::get<0>(it->first) == name; ++it) {
        if (!it->second.texture) continue;
        const long gap = std::abs(long(std::get<1>(it->first)) * std::get<2>(it->first) - wanted);
        if (!best || gap < bestGap) best = &it->second, bestGap = gap;
    }
    if (!best) return nullptr;
    best->usedAt = now_;
    return best->texture;
}

bool ImageCache::EndCollecting(const ImageRegistry& images) {
    collecting_ = false;
    if (missing_.empty()) return false;
    if (drawingBudget_ < std::numeric_limits<double>::infinity()) {
        // Drawn one after another on this thread, those with nothing to stand in first.
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::pair<Key, SDL_Texture*>> asked;
        for (Key& key : missing_) asked.emplace_back(std::move(key), StandIn(key));
        missing_.clear();
        std::stable_partition(asked.begin(), asked.end(), [](const auto& a) { return !a.second; });
        std::map<Key, int> waited;
        for (auto& [key, standIn] : asked) {
            const auto& [name, width, height] = key;
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            // A growing effect asks for a new size every few frames: while its cost (as
            // its last drawing took) would not fit the frame, it is shown scaled, and
            // drawn exactly once a size has been wanted for long enough to be kept.
            const auto rate = secondsPerPixel_.find(name);
            const double cost = rate == secondsPerPixel_.end() ? 0 : rate->second * double(width) * height;
            const auto before = waiting_.find(key);
            const int frames = before == waiting_.end() ? 0 : before->second;
            if (standIn && (spent.count() >= drawingBudget_ ||
                            (spent.count() + cost > drawingBudget_ && frames < kFramesBeforeDrawing))) {
                waited.emplace(key, frames + 1);
                standIns_.emplace(std::move(key), standIn);
                continue;
            }
            Bitmap bitmap;
            if (auto it = ahead_.find(key); it != ahead_.end()) {
                bitmap = it->second.get();
                ahead_.erase(it);
            } else {
                const auto began = std::chrono::steady_clock::now();
                bitmap = DrawForTexture(*images.Find(name), width, height, name);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
                secondsPerPixel_[name] = took.count() / std::max(1.0, double(width) * height);
            }
            Add(std::move(key), std::move(bitmap));
        }
        waiting_ = std::move(waited);  // sizes no longer asked for start again
        return true;
    }
    // The pictures are drawn side by side (cairo keeps each drawing to itself); the
    // textures are made here, on the renderer's thread.
    std::vector<std::future<Bitmap>> drawn;
    for (const Key& key : missing_) {
        if (auto it = ahead_.find(key); it != ahead_.end()) {
            drawn.push_back(std::move(it->second));
            ahead_.erase(it);
            continue;
        }
        const ImageSource* source = images.Find(std::get<0>(key));
        drawn.push_back(DrawOnWorker(*source, key));
    }
    // Their textures are made while they are drawn: the first touch of a large one's
    // memory takes a while (8 ms for the screen's size), as long as drawing it.
    std::vector<SDL_Texture*> made;
    for (const Key& key : missing_) {
        const ImageSource* source = images.Find(std::get<0>(key));
        made.push_back(Make(std::get<1>(key), std::get<2>(key), source && source->opaque));
    }
    TimelineMark("textures made; waiting for their pictures");
    for (std::size_t i = 0; i < missing_.size(); ++i) Add(std::move(missing_[i]), drawn[i].get(), made[i]);
    TimelineMark("pictures uploaded");
    missing_.clear();
    return true;
}

void ImageCache::DrawAhead(const ImageRegistry& images) {
    collecting_ = false;
    Follow(images.version());
    for (Key& key : missing_) {
        if (entries_.contains(key) || ahead_.contains(key)) continue;
        const ImageSource* source = images.Find(std::get<0>(key));
        if (!source || !source->draw) continue;
        auto drawing = DrawOnWorker(*source, key);
        ahead_.emplace(std::move(key), std::move(drawing));
    }
    missing_.clear();
}

void ImageCache::Adopt(ImageCache& early) {
    Follow(early.version_);
    for (auto& [key, drawing] : early.ahead_) ahead_.emplace(key, std::move(drawing));
    early.ahead_.clear();
}

SDL_Texture* ImageCache::Dot() {
    if (dot_) return dot_;
    Bitmap bitmap{64, 64, PixelBytes(64 * 64 * 4, 255)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.f;
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            bitmap.rgba[std::size_t(y * 64 + x) * 4 + 3] = std::uint8_t(255.f * std::sqrt(a));
        }
    dot_ = Upload(bitmap);
    return dot_;
}

void ImageCache::EndFrame(double now) {
    fresh_.clear();  // what is made from here on is new to the next frame
    standIns_.clear();
    // Drawn ahead but not asked for by the frame: made into textures once drawn, kept
    // while the frames use them like any other.
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Add(it->first, it->second.get());
        it = ahead_.erase(it);
    }
    if (now < now_) {  // another world's clock: what was used counts as used now
        for (auto& [key, entry] : entries_) entry.usedAt = std::min(entry.usedAt, now);
        sweptAt_ = std::min(sweptAt_, now);
    } else if (now - now_ >= kForgetAfterSeconds) {
        // What this frame drew bears the last frame's time: after one long frame (a
        // window that slept) it would be forgotten while on screen.
        for (auto& [key, entry] : entries_)
            if (entry.usedAt >= now_) entry.usedAt = now;
    }
    now_ = now;
    if (now - sweptAt_ < kSweepEverySeconds) return;
    sweptAt_ = now;
    std::erase_if(entries_, [this](auto& item) {
        if (now_ - item.second.usedAt < kForgetAfterSeconds) return false;
        opaque_.erase(item.second.texture);
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

// ---- texts ------------------------------------------------------------------------

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!renderer) return;  // nothing to draw texts into: every text reads as none
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        LogError(std::string("Text is off: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    regularPath_ =
        FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                       "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
    boldPath_ = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) LogError("Text is off: DejaVu Sans not found (install fonts-dejavu-core)");
}

TextCache::~TextCache() {
    for (auto& [key, text] : entries_) {
        if (text.fill) SDL_DestroyTexture(text.fill);
        if (text.outline) SDL_DestroyTexture(text.outline);
    }
    for (auto& [key, font] : fonts_) TTF_CloseFont(font.first);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto& slot = fonts_[{pixelSize, bold}];
    if (!slot.first) {
        slot.first = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
        if (!slot.first) {
            LogError(std::string("Cannot open DejaVu Sans: ") + TTF_GetError());
            fonts_.erase({pixelSize, bold});
            return nullptr;
        }
    }
    slot.second = now_;
    return slot.first;
}

std::vector<std::string> TextCache::Layout(TTF_Font* font, const std::string& text, int wrapWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        start = end + 1;
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i < paragraph.size()) {
            const std::size_t j = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string word = paragraph.substr(i, j - i);
            i = j + 1;
            if (word.empty()) continue;
            const std::string candidate = line.empty() ? word : line + " " + word;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
            if (line.empty() || w <= wrapWidth) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            any = true;
        }
        if (any || paragraph.empty()) lines.push_back(line);
    }
    return lines;
}

// Copies the coverage of each line into one white surface, so that lines that touch
// never darken or cut each other.
SDL_Texture* TextCache::Compose(TTF_Font* font, const std::vector<std::string>& lines, TextAlign align,
                                int outline, int width, int height, int skip,
                                const std::vector<int>& lineWidths) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, 0x00FFFFFF);
    const int pad = TTF_GetFontOutline(font);  // the outline pass draws glyphs `pad` larger on every side
    const int maxWidth = width - 2 * outline;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? line
                                : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            int x = outline - pad;
            if (align == TextAlign::Center) x += (maxWidth - lineWidths[i]) / 2;
            if (align == TextAlign::Right) x += maxWidth - lineWidths[i];
            const int y = outline - pad + int(i) * skip;
            SDL_LockSurface(argb);
            SDL_LockSurface(target);
            for (int sy = 0; sy < argb->h; ++sy) {
                const int ty = y + sy;
                if (ty < 0 || ty >= height) continue;
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  sy * argb->pitch);
                auto* dst =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
                for (int sx = 0; sx < argb->w; ++sx) {
                    const int tx = x + sx;
                    if (tx < 0 || tx >= width) continue;
                    const Uint32 a = std::max(src[sx] >> 24, dst[tx] >> 24);
                    dst[tx] = (a << 24) | 0x00FFFFFF;
                }
            }
            SDL_UnlockSurface(target);
            SDL_UnlockSurface(argb);
            if (argb != line) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(line);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, target);
    ++made_;
    fresh_.push_back(texture);
    SDL_FreeSurface(target);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

const RenderedText* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                   TextAlign align, int outline) {
    if (text.empty() || regularPath_.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxFontPixels);
    Key key{text, pixelSize, bold, wrapWidth, int(align), outline};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        it->second.usedAt = now_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    const std::vector<std::string> lines = Layout(font, text, wrapWidth);
    std::vector<int> widths;
    int maxWidth = 0;
    for (const auto& line : lines) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    if (maxWidth == 0) return nullptr;
    const int width = maxWidth + 2 * outline;
    const int skip = TTF_FontLineSkip(font);
    const int height = (int(lines.size()) - 1) * skip + TTF_FontHeight(font) + 2 * outline;

    RenderedText rendered;
    rendered.width = width;
    rendered.height = height;
    rendered.lastUsed = frame_;
    rendered.usedAt = now_;
    rendered.fill = Compose(font, lines, align, outline, width, height, skip, widths);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
        rendered.outline = Compose(font, lines, align, outline, width, height, skip, widths);
        TTF_SetFontOutline(font, 0);
    }
    if (!rendered.fill) {
        if (rendered.outline) SDL_DestroyTexture(rendered.outline);
        return nullptr;
    }
    return &entries_.emplace(std::move(key), rendered).first->second;
}

void TextCache::EndFrame(double now) {
    fresh_.clear();
    ++frame_;
    if (now < now_) {  // another world's clock
        for (auto& [key, entry] : entries_) entry.usedAt = std::min(entry.usedAt, now);
        for (auto& [key, font] : fonts_) font.second = std::min(font.second, now);
        sweptAt_ = std::min(sweptAt_, now);
    } else if (now - now_ >= kForgetAfterSeconds) {  // one long frame, as for pictures
        for (auto& [key, entry] : entries_)
            if (entry.usedAt >= now_) entry.usedAt = now;
        for (auto& [key, font] : fonts_)
            if (font.second >= now_) font.second = now;
    }
    now_ = now;
    const bool over = entries_.size() > kMaxTexts;
    if (now - sweptAt_ < kSweepEverySeconds && !over) return;
    sweptAt_ = now;
    // Over the cap, keep only what this frame drew.
    std::erase_if(entries_, [&](auto& item) {
        if (over ? frame_ - item.second.lastUsed < 2 : now_ - item.second.usedAt < kForgetAfterSeconds)
            return false;
        if (item.second.fill) SDL_DestroyTexture(item.second.fill);
        if (item.second.outline) SDL_DestroyTexture(item.second.outline);
        return true;
    });
    std::erase_if(fonts_, [&](auto& item) {
        if (now_ - item.second.second < kForgetAfterSeconds) return false;
        TTF_CloseFont(item.second.first);
        return true;
    });
}

}  // namespace Engine
