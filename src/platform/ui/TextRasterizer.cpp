/*
 * Turns UTF-8 text into textures using a chain of fallback fonts. Segment splits the text into
 * runs of one font and script, LayOut wraps and measures them into lines, and Rasterize paints
 * those lines with SDL_ttf. Render ties these together behind a cache of recent pictures, while
 * Shape only reports what HarfBuzz does with a text. Runs name their font by its index in the
 * chain, so a layout is valid only as long as the chain it was made with. Fonts are opened on
 * first use and kept until the rasterizer is destroyed.
 */
#include "platform/ui/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include <SDL_ttf.h>
#include <hb.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

namespace {

// Bounds the number of pictures beside the budget in bytes; it is also what limits null pictures,
// which count as no bytes.
constexpr std::size_t kCacheEntries = 512;
// Counted by size: in a window a picture gives its pixels up to the GL, which keeps them as large.
std::size_t PictureBytes(const std::shared_ptr<Texture>& texture) {
    // Four bytes a pixel: 200 x 50 counts as 40000. Eviction has to subtract exactly what Render
    // added, so this must give the same value for a texture throughout its life.
    return texture ? static_cast<std::size_t>(texture->Width()) * texture->Height() * 4 : 0;
}
// Pixel size of the fonts opened only to ask which characters they have; the answer does not
// depend on the size.
constexpr int kCoverageSize = 16;

// Decodes to code points and drops malformed bytes, surrogates and values above 0x10FFFF. E2 82 AC
// has two continuation bytes: 2, then 2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The index of the sequence's last byte must lie inside the text, otherwise the loop below
        // would read past the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;  // a stray or cut byte is dropped rather than handed to the shaper
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Only the lead byte is skipped, since the byte that broke the sequence may start a
            // good one: C3 41 loses C3 and still yields 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The inverse of DecodeUtf8 for the code points it lets through: 0xE9 becomes C3 A9. The value is
// not checked here.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The script a character belongs to, or "" for those every script shares (digits, punctuation, spaces).
const char* ScriptOf(char32_t c) {
    if (c >= 0x0E00 && c <= 0x0E7F) return "Thai";
    if (c >= 0x0980 && c <= 0x09FF) return "Beng";
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "Hang";
    if (c >= 0x3040 && c <= 0x309F) return "Hira";
    if (c >= 0x30A0 && c <= 0x30FF) return "Kana";
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)) return "Hani";
    if (c >= 0x0400 && c <= 0x04FF) return "Cyrl";
    // The signs at 0xD7 and 0xF7 (multiplication and division) lie among the accented letters but
    // belong to no script, so they are left out.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
        (c >= 0x1E00 && c <= 0x1EFF)) {
        return "Latn";
    }
    return "";
}

// Combining marks and the zero-width non-joiner and joiner. Segment and the cutting of long words
// keep them with the character before them.
bool IsCombining(char32_t c) { return (c >= 0x0300 && c <= 0x036F) || c == 0x200C || c == 0x200D; }

// Scripts written without spaces between words: a line may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
    const std::string_view s = ScriptOf(c);
    // The last two ranges, CJK punctuation and full-width forms, are tested by value because
    // ScriptOf gives them no script. Hangul is not here, so it breaks at spaces.
    return s == "Hani" || s == "Hira" || s == "Kana" || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// An RGBA picture, top row first.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// The white glyphs (coverage in alpha) over a rim of the outline's colour: the coverage widened by
// the outline's width (a maximum over a square, taken along rows and then along columns), the
// picture grown by that width on every side.
Picture WithOutline(const std::vector<std::uint8_t>& glyphs, int w, int h, const TextRasterizer::Outline& outline) {
    const int r = outline.width;
    Picture out;
    out.width = w + 2 * r;
    out.height = h + 2 * r;
    const auto W = static_cast<std::size_t>(out.width);
    std::vector<std::uint8_t> cover(W * out.height, 0);
    for (int y = 0; y < h; ++y) {
        // Only the alpha of the glyph picture is read, shifted by r in both directions to make
        // room for the rim.
        for (int x = 0; x < w; ++x) cover[(y + r) * W + x + r] = glyphs[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
    }
    // Two passes give the same maximum as a square window at a lower cost: for r = 4, up to 9 + 9
    // reads a pixel instead of 81.
    std::vector<std::uint8_t> rows(cover.size(), 0), rim(cover.size(), 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t m = 0;
            for (int k = std::max(0, x - r); k <= std::min(out.width - 1, x + r); ++k) m = std::max(m, cover[y * W + k]);
            rows[y * W + x] = m;
        }
    }
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t m = 0;
            for (int k = std::max(0, y - r); k <= std::min(out.height - 1, y + r); ++k) m = std::max(m, rows[k * W + x]);
            rim[y * W + x] = m;
        }
    }
    out.rgba.assign(cover.size() * 4, 0);
    const float rimAlpha = outline.color[3] / 255.0f;
    for (std::size_t i = 0; i < cover.size(); ++i) {
        const float g = cover[i] / 255.0f;
        // The rim shows only where the glyph leaves room. With coverage 128 over a full opaque
        // black rim, g is about 0.502 and o about 0.498, so alpha is 255 and the colour 128.
        const float o = rim[i] / 255.0f * rimAlpha * (1.0f - g);
        const float a = g + o;
        // Pixels without glyph or rim stay zero; this also keeps the division by `a` below from
        // dividing by zero.
        if (a <= 0.0f) continue;
        for (int c = 0; c < 3; ++c) {
            // Dividing by the combined alpha stores a straight colour, not one multiplied by
            // alpha.
            out.rgba[i * 4 + c] = static_cast<std::uint8_t>(std::lround((255.0f * g + outline.color[c] * o) / a));
        }
        out.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
    return out;
}

} // namespace

// What is known about one font file, whatever the drawn size: `coverage` answers which characters
// it has, with the answers kept in `provides`, and `shaper` is made only for Shape. `failed` stops
// a font that does not open from being tried and logged again. The destructor releases both
// handles.
struct TextRasterizer::FontFace {
    TTF_Font* coverage = nullptr;
    hb_font_t* shaper = nullptr;
    std::unordered_map<std::uint32_t, bool> provides;
    bool failed = false;
};

TextRasterizer& TextRasterizer::Shared() {
    static TextRasterizer instance;
    return instance;
}

// A failed start is only logged. Fonts then fail to open, and texts measure as zero and draw
// nothing.
TextRasterizer::TextRasterizer() {
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::LogError(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
}

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
TextRasterizer::~TextRasterizer() {
    cacheIndex_.clear();
    cache_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
    for (auto& [path, face] : faces_) {
        if (face->coverage) TTF_CloseFont(face->coverage);
        if (face->shaper) hb_font_destroy(face->shaper);
    }
    if (TTF_WasInit()) TTF_Quit();
}

// SDL_ttf reports version 0.0.0 when it was built without HarfBuzz.
bool TextRasterizer::HasShaping() const {
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    return major > 0 || minor > 0;
}

// The chain is worked out again on the next use. A table set before the first use also keeps Chain
// from reading the packaged one.
void TextRasterizer::SetFontTable(FontTable table) {
    table_ = std::make_unique<FontTable>(std::move(table));
    chainValid_ = false;
}

// Opened fonts are keyed by file path and pictures by language, so neither has to be dropped here;
// only the chain depends on the current language.
void TextRasterizer::SetLanguage(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    chainValid_ = false;
}

// The font files for the current language, in order of preference. The table is chosen on the
// first call and stays until SetFontTable replaces it; the chain is rebuilt after a change of
// table or language. The result is a reference to a member, so its contents change with the next
// rebuild.
const std::vector<std::string>& TextRasterizer::Chain() {
    if (!table_) {
        std::optional<FontTable> table;
        if (Engine* engine = Engine::Current()) {
            const std::string file = engine->resources().Resolve("Fonts", Resources::Type::Text);
            if (!file.empty()) {
                std::ifstream in(file, std::ios::binary);
                table = FontTable::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            }
        }
        // Reached with no table when there is no engine, no such resource, or a text that does not
        // parse; the built-in default covers all three.
        table_ = std::make_unique<FontTable>(table ? std::move(*table) : FontTable::Default());
    }
    if (!chainValid_) {
        chain_ = table_->Chain(language_);
        chainValid_ = true;
    }
    return chain_;
}

// One opened font for each file, pixel size and weight. Returns null for an index outside the
// chain or a file that does not open, so callers check it. The rasterizer keeps ownership.
void* TextRasterizer::Font(int index, int pixelSize, bool bold) {
    const auto& chain = Chain();
    if (index < 0 || index >= static_cast<int>(chain.size())) return nullptr;
    const auto key = std::make_tuple(chain[index], pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(chain[index].c_str(), pixelSize);
    if (!font) {
        Debug::LogError("Text: cannot open font " + chain[index] + ": " + TTF_GetError());
    } else if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failure is stored as null too, so the same font is neither opened nor logged again on
    // every text.
    fonts_[key] = font;
    return font;
}

// Whether a font of the chain has a glyph for the character. Segment asks this for nearly every
// character, so the answers are remembered per file.
bool TextRasterizer::Provides(int index, std::uint32_t codepoint) {
    const auto& chain = Chain();
    if (index < 0 || index >= static_cast<int>(chain.size())) return false;
    auto& face = faces_[chain[index]];
    if (!face) face = std::make_unique<FontFace>();
    if (!face->coverage && !face->failed) {
        face->coverage = TTF_OpenFont(chain[index].c_str(), kCoverageSize);
        if (!face->coverage) {
            face->failed = true;
            Debug::LogError("Text: cannot open font " + chain[index] + ": " + TTF_GetError());
        }
    }
    if (!face->coverage) return false;
    auto it = face->provides.find(codepoint);
    if (it != face->provides.end()) return it->second;
    const bool has = TTF_GlyphIsProvided32(face->coverage, codepoint) != 0;
    face->provides.emplace(codepoint, has);
    return has;
}

// Splits a text into runs that can be shaped with one font and one script. A character joins the
// current run when it can, even if an earlier font of the chain also has it; this keeps spaces and
// digits inside the surrounding run.
std::vector<TextRasterizer::Run> TextRasterizer::Segment(std::u32string_view text) {
    std::vector<Run> runs;
    const int fonts = static_cast<int>(Chain().size());
    for (char32_t c : text) {
        const std::string script = ScriptOf(c);
        if (!runs.empty()) {
            Run& r = runs.back();
            // An empty script goes with any other. If one font has all of "+5 Б", the run starts
            // without a script and becomes Cyrl at the letter; a Latin letter after it starts a
            // new run.
            const bool sameScript = script.empty() || r.script.empty() || script == r.script;
            // A combining mark stays even when the run's font lacks it, since a mark cut from its
            // base could not be shaped with it.
            if (IsCombining(c) || (sameScript && Provides(r.font, c))) {
                if (r.script.empty()) r.script = script;
                AppendUtf8(r.text, c);
                continue;
            }
        }
        // The search starts at the front of the chain, so the most preferred font that has the
        // character wins.
        int font = 0;
        while (font < fonts && !Provides(font, c)) ++font;
        if (font == fonts) font = runs.empty() ? 0 : runs.back().font;  // no font has it: the shaper shows .notdef
        Run r;
        r.font = font;
        r.script = script;
        AppendUtf8(r.text, c);
        runs.push_back(std::move(r));
    }
    return runs;
}

// Stores the width in the run, where Rasterize later uses it to advance. An unopened font or a
// failed measurement counts as 0.
int TextRasterizer::Measure(Run& run, int pixelSize, bool bold) {
    auto* font = static_cast<TTF_Font*>(Font(run.font, pixelSize, bold));
    if (!font) return 0;
    // Runs of different scripts share one font object, so the script has to be set before each
    // use. "Zyyy" is the ISO code for characters common to all scripts.
    TTF_SetFontScriptName(font, run.script.empty() ? "Zyyy" : run.script.c_str());
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) w = 0;
    run.width = w;
    return w;
}

// Splits the text at newlines, wraps each paragraph to wrapWidth pixels (0 or less: no wrapping),
// then measures the finished lines. It draws nothing, so the best fit search can call it
// repeatedly without filling the picture cache.
TextRasterizer::Layout TextRasterizer::LayOut(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                              float lineSpacing) {
    Layout layout;
    pixelSize = std::max(1, pixelSize);
    const std::u32string all = DecodeUtf8(text);
    std::vector<std::u32string> lines;

    auto width = [&](std::u32string_view s) {
        int w = 0;
        for (Run& r : Segment(s)) w += Measure(r, pixelSize, bold);
        return w;
    };

    std::size_t start = 0;
    // The comparison includes the end, so "a\n" gives a second, empty line and an empty text gives
    // one line.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string_view paragraph(all.data() + start, end - start);
        if (wrapWidth <= 0 || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy: words (ending after a space, or single characters of scripts without spaces).
            std::vector<std::u32string_view> tokens;
            std::size_t t0 = 0;
            for (std::size_t i = 0; i < paragraph.size(); ++i) {
                const bool last = i + 1 == paragraph.size();
                // A token also ends before a character that may start a line: "go 中文" becomes "go
                // ", "中" and "文".
                const bool after = paragraph[i] == U' ' || BreaksAnywhere(paragraph[i]) ||
                                   (!last && BreaksAnywhere(paragraph[i + 1]) && !IsCombining(paragraph[i + 1]));
                if (after || last) {
                    tokens.push_back(paragraph.substr(t0, i + 1 - t0));
                    t0 = i + 1;
                }
            }
            std::u32string line;
            int lineWidth = 0;
            for (std::u32string_view token : tokens) {
                const int w = width(token);
                // With a wrap width of 100, a line "Hello " of 60 and a token "world " of 55 make
                // 115, so "Hello" is finished and the token starts the next line. Trailing spaces
                // are removed so that they do not shift centred or right-aligned lines.
                if (!line.empty() && lineWidth + w > wrapWidth) {
                    while (!line.empty() && line.back() == U' ') line.pop_back();
                    lines.push_back(line);
                    line.clear();
                    lineWidth = 0;
                }
                if (line.empty() && w > wrapWidth && token.size() > 1) {
                    // A word longer than the line: cut it between characters.
                    std::u32string piece;
                    for (char32_t c : token) {
                        std::u32string next = piece + c;
                        // A piece takes at least one character even if that is already too wide,
                        // so the cutting always moves on. With 10 pixels a character and a width
                        // of 25, "abcde" gives the lines "ab" and "cd", and "e" remains.
                        if (!piece.empty() && !IsCombining(c) && width(next) > wrapWidth) {
                            lines.push_back(piece);
                            piece.assign(1, c);
                        } else {
                            piece = std::move(next);
                        }
                    }
                    // The rest of the cut word stays open as the current line, so the next token
                    // can still follow it.
                    line = piece;
                    lineWidth = width(line);
                    continue;
                }
                line.append(token);
                lineWidth += w;
            }
            while (!line.empty() && line.back() == U' ') line.pop_back();
            lines.push_back(line);
        }
        start = end + 1;
    }

    // The tallest ascent and deepest descent of all lines are used for each of them, so lines in
    // different fonts keep an even distance.
    int ascent = 0, descent = 0;
    for (const std::u32string& l : lines) {
        Line line;
        // Finished lines are segmented and measured again as a whole, since the sum of separately
        // measured tokens can differ from the width of the joined text.
        line.runs = Segment(l);
        for (Run& r : line.runs) {
            line.width += Measure(r, pixelSize, bold);
            if (auto* f = static_cast<TTF_Font*>(Font(r.font, pixelSize, bold))) {
                ascent = std::max(ascent, TTF_FontAscent(f));
                // SDL_ttf gives the descent as a negative number below the baseline.
                descent = std::max(descent, -TTF_FontDescent(f));
            }
        }
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    // Without any runs, as in an empty text, the first font supplies the height, so an empty line
    // still takes up space.
    if (ascent == 0 && descent == 0) {
        if (auto* f = static_cast<TTF_Font*>(Font(0, pixelSize, bold))) {
            ascent = TTF_FontAscent(f);
            descent = -TTF_FontDescent(f);
        }
    }
    const int natural = ascent + descent;
    layout.lineHeight = static_cast<int>(std::lround(static_cast<float>(natural) * lineSpacing));
    // Spacing applies between lines, not after the last one: a natural height of 50, spacing 1.2
    // and three lines give 2 * 60 + 50 = 170.
    layout.height = layout.lines.empty() ? 0 : layout.lineHeight * static_cast<int>(layout.lines.size() - 1) + natural;
    return layout;
}

// Returns the cached picture for these settings or makes one. The list holds the most recently
// used first and the index points into it, so both have to change together. The result is null for
// an empty text or one without extent.
std::shared_ptr<Texture> TextRasterizer::Render(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                                Align align, float lineSpacing, Outline outline) {
    if (text.empty()) return nullptr;
    // Clamped before the key is built, so all wider outlines share one entry.
    outline.width = std::clamp(outline.width, 0, 64);
    // The language is part of the key because it decides the font chain, and so how the same text
    // looks.
    std::string key = language_;
    key += '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + '/' +
           std::to_string(static_cast<int>(align)) + '/' + std::to_string(lineSpacing) + '/' +
           std::to_string(outline.width);
    for (std::uint8_t c : outline.color) key += ',' + std::to_string(c);
    key += '\x1f';
    key.append(text);
    if (auto it = cacheIndex_.find(key); it != cacheIndex_.end()) {
        // Moving a list node keeps its iterator valid, so the index needs no update.
        cache_.splice(cache_.begin(), cache_, it->second);
        ++stats_.hits;
        return it->second->second;
    }
    const Layout layout = LayOut(text, pixelSize, bold, wrapWidth, lineSpacing);
    auto texture = Rasterize(layout, pixelSize, bold, align, lineSpacing, outline);
    if (RenderAssets* assets = RenderAssets::Current()) assets->ReleaseOnceUploaded(texture);
    ++stats_.renders;
    // A null picture is stored as well, which spares laying out the same text again.
    cache_.emplace_front(key, texture);
    cacheIndex_[key] = cache_.begin();
    cacheBytes_ += PictureBytes(texture);
    // The newest picture stays even when it alone is over the budget: it is on screen.
    while (cache_.size() > 1 && (cache_.size() > kCacheEntries || cacheBytes_ > kCacheBudgetBytes)) {
        cacheBytes_ -= PictureBytes(cache_.back().second);
        // The index entry goes first, because its key is read from the list node that is removed
        // next. A text still holding an evicted picture keeps it alive through its shared pointer.
        cacheIndex_.erase(cache_.back().first);
        cache_.pop_back();
    }
    return texture;
}

// Paints the runs of a layout into one picture, adds the outline and makes a texture of it.
// pixelSize and bold must be those the layout was made with, or widths and glyphs disagree. The
// line spacing is already contained in layout.lineHeight.
std::shared_ptr<Texture> TextRasterizer::Rasterize(const Layout& layout, int pixelSize, bool bold, Align align,
                                                   float lineSpacing, const Outline& outline) {
    (void)lineSpacing;
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    const int w = layout.width;
    const int h = layout.height;
    std::vector<std::uint8_t> top(static_cast<std::size_t>(w) * h * 4, 255);
    // The picture starts white and fully transparent, so the glyphs only have to write alpha.
    for (std::size_t i = 3; i < top.size(); i += 4) top[i] = 0;
    // The same maximum over all runs as in LayOut, which puts the baselines where the layout's
    // height expects them.
    int ascent = 0;
    for (const Line& line : layout.lines) {
        for (const Run& r : line.runs) {
            if (auto* f = static_cast<TTF_Font*>(Font(r.font, pixelSize, bold))) ascent = std::max(ascent, TTF_FontAscent(f));
        }
    }
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const Line& line = layout.lines[li];
        // In a picture 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
        int x = align == Align::Left ? 0 : align == Align::Center ? (w - line.width) / 2 : w - line.width;
        const int baseline = static_cast<int>(li) * layout.lineHeight + ascent;
        for (const Run& r : line.runs) {
            auto* font = static_cast<TTF_Font*>(Font(r.font, pixelSize, bold));
            if (!font || r.text.empty()) continue;
            TTF_SetFontScriptName(font, r.script.empty() ? "Zyyy" : r.script.c_str());
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, r.text.c_str(), white);
            if (!surface) continue;
            SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // A rendered surface begins one font ascent above its baseline. With a common
                // ascent of 40, a font with 30 starts 10 rows lower, so both stand on the same
                // line.
                const int y0 = baseline - TTF_FontAscent(font);
                for (int sy = 0; sy < argb->h; ++sy) {
                    const int ty = y0 + sy;
                    if (ty < 0 || ty >= h) continue;
                    // Rows are found through the pitch, in bytes, since a surface may pad its
                    // rows.
                    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + sy * argb->pitch);
                    for (int sx = 0; sx < argb->w; ++sx) {
                        const int tx = x + sx;
                        if (tx < 0 || tx >= w) continue;
                        const std::uint8_t a = static_cast<std::uint8_t>(row[sx] >> 24);
                        std::uint8_t& dst = top[(static_cast<std::size_t>(ty) * w + tx) * 4 + 3];
                        // The larger coverage wins, so transparent pixels of a run do not erase a
                        // neighbour's glyph that reaches into it.
                        dst = std::max(dst, a);
                    }
                }
                // Conversion makes a second surface; when none was needed both names mean the same
                // one, which is freed once below.
                if (argb != surface) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(surface);
            // Advances by the measured width, not the surface's, to stay in step with the layout.
            x += r.width;
        }
    }
    const Picture picture = outline.width > 0 ? WithOutline(top, w, h, outline) : Picture{std::move(top), w, h};
    // Textures keep the bottom row first.
    std::vector<std::uint8_t> rgba(picture.rgba.size());
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.rgba[static_cast<std::size_t>(picture.height - 1 - y) * stride], stride,
                    &rgba[static_cast<std::size_t>(y) * stride]);
    }
    auto texture = std::make_shared<Texture>(picture.width, picture.height, std::move(rgba));
    // Clamping keeps filtering at the border from picking up the opposite edge.
    texture->wrap = Texture::Wrap::Clamp;
    texture->mipmaps = false;
    texture->name = "text";
    return texture;
}

// Reports how a text would be shaped, without drawing it: the font of each run, the number of
// glyphs, those missing, and whether shaping did more than map each character to its plain glyph.
TextRasterizer::ShapeReport TextRasterizer::Shape(std::string_view text) {
    ShapeReport report;
    const std::u32string all = DecodeUtf8(text);
    report.codepoints = static_cast<int>(all.size());
    const auto& chain = Chain();
    for (const Run& run : Segment(all)) {
        report.fonts.push_back(chain.empty() ? std::string() : chain[run.font]);
        if (chain.empty()) continue;
        // Called for its side effect: it creates the entry in faces_ that is dereferenced below,
        // and sets `failed` if the file does not open.
        Provides(run.font, 'a');  // opens the face
        auto& face = faces_[chain[run.font]];
        if (!face->shaper && !face->failed) {
            hb_blob_t* blob = hb_blob_create_from_file(chain[run.font].c_str());
            hb_face_t* hbFace = hb_face_create(blob, 0);
            face->shaper = hb_font_create(hbFace);
            // HarfBuzz counts references: the font holds the face and the face holds the blob, so
            // only the font has to be destroyed later.
            hb_face_destroy(hbFace);
            hb_blob_destroy(blob);
        }
        if (!face->shaper) continue;
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, run.text.c_str(), static_cast<int>(run.text.size()), 0, -1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, hb_script_from_string(run.script.empty() ? "Zyyy" : run.script.c_str(), -1));
        // Fills in only what is still unset, so the direction and script chosen above stay.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face->shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const std::u32string cps = DecodeUtf8(run.text);
        report.glyphs += static_cast<int>(count);
        // Fewer glyphs than characters points to a ligature, more to a character that was split;
        // either counts as shaping.
        if (count != cps.size()) report.shaped = true;
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, the codepoint field holds a glyph index, and index 0 is .notdef.
            if (info[i].codepoint == 0) ++report.missing;
            if (pos[i].x_offset != 0 || pos[i].y_offset != 0) report.shaped = true;
            // The cluster is a byte offset into the run's text.
            const std::u32string before = DecodeUtf8(std::string_view(run.text).substr(0, info[i].cluster));
            if (before.size() < cps.size()) {
                hb_codepoint_t nominal = 0;
                hb_font_get_nominal_glyph(face->shaper, cps[before.size()], &nominal);
                if (nominal != info[i].codepoint) report.shaped = true;
            }
        }
        hb_buffer_destroy(buffer);
    }
    return report;
}

// Index, list and byte count are reset together, as the index points into the list. Opened fonts
// stay, and pictures still held by a text live on there.
void TextRasterizer::ClearCache() {
    cacheIndex_.clear();
    cache_.clear();
    cacheBytes_ = 0;
}
