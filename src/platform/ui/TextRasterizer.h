#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/FontTable.h"

class Texture;

// A rim of `width` pixels drawn in `color` (RGBA, 0..255) around a text's glyphs, so that it reads
// on any background (texts over the 3D scene). The picture grows by the width on every side; the
// glyphs stay white, so the graphic's colour still tints the text.
struct TextOutline {
    int width = 0;
    std::array<std::uint8_t, 4> color{0, 0, 0, 255};
    bool operator==(const TextOutline&) const = default;
};

// Lays out and renders interface texts with SDL2_ttf, shaped by HarfBuzz: the text is cut into
// runs, each drawn by the first font of the language's chain that has its characters and shaped
// with its script (Thai, Bengali, Han, Hangul ...); lines wrap at spaces, and between characters
// of scripts written without spaces; rendered lines are white with coverage in alpha, so the
// graphic's colour tints them. Rendered texts are cached by everything that shapes them, so an
// unchanged text is never rendered twice. One shared instance serves every Text; the SDL and
// HarfBuzz types stay inside it.
class TextRasterizer {
public:
    enum class Align { Left, Center, Right };

    using Outline = TextOutline;

    // One stretch of a line drawn by one font.
    struct Run {
        int font = 0;          // index into the chain
        std::string text;      // UTF-8
        std::string script;    // ISO 15924, as the shaper takes it ("Thai", "Beng", "Latn" ...)
        int width = 0;         // pixels
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
        int lineHeight = 0;
    };
    // What shaping a text gives: glyphs the fonts lack (.notdef) and whether the shaper changed
    // anything against one plain glyph per character (ligatures, conjuncts, reordering, marks placed).
    struct ShapeReport {
        int codepoints = 0;
        int glyphs = 0;
        int missing = 0;
        bool shaped = false;
        std::vector<std::string> fonts;  // the font file of each run
    };
    struct Stats {
        std::uint64_t renders = 0;
        std::uint64_t hits = 0;
    };

    static TextRasterizer& Shared();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The table in force; the packaged "Fonts" table is read on first use when none was set.
    void SetFontTable(FontTable table);
    // The interface language by its Language name ("Thai"); it picks the font chain.
    void SetLanguage(std::string language);
    const std::string& language() const { return language_; }
    // HarfBuzz behind SDL2_ttf; false when SDL2_ttf was built without it.
    bool HasShaping() const;

    // Lines of `text` at a pixel size, wrapped to wrapWidth pixels (0: no wrapping).
    Layout LayOut(std::string_view text, int pixelSize, bool bold, int wrapWidth, float lineSpacing = 1.0f);
    // The rendered layout (cached): null for an empty text or when no font could be opened.
    std::shared_ptr<Texture> Render(std::string_view text, int pixelSize, bool bold, int wrapWidth, Align align,
                                    float lineSpacing = 1.0f, Outline outline = {});
    ShapeReport Shape(std::string_view text);

    const Stats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }
    void ClearCache();
    // The pixels the cached pictures hold. Bounded by bytes as well as by count (each picture also
    // has its copy on the GPU): a long session shows thousands of texts, some of them large.
    std::size_t CacheBytes() const { return cacheBytes_; }
    static constexpr std::size_t kCacheBudgetBytes = 8u << 20;

private:
    struct FontFace;
    TextRasterizer();
    const std::vector<std::string>& Chain();
    void* Font(int index, int pixelSize, bool bold);
    bool Provides(int index, std::uint32_t codepoint);
    std::vector<Run> Segment(std::u32string_view text);
    int Measure(Run& run, int pixelSize, bool bold);
    std::shared_ptr<Texture> Rasterize(const Layout& layout, int pixelSize, bool bold, Align align, float lineSpacing,
                                       const Outline& outline);

    std::unique_ptr<FontTable> table_;
    std::string language_ = "English";
    std::vector<std::string> chain_;
    bool chainValid_ = false;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by path
    std::map<std::tuple<std::string, int, bool>, void*> fonts_;
    // Rendered texts, least recently used last.
    std::list<std::pair<std::string, std::shared_ptr<Texture>>> cache_;
    std::unordered_map<std::string, decltype(cache_)::iterator> cacheIndex_;
    std::size_t cacheBytes_ = 0;
    Stats stats_;
};
