#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/render/TextRaster.h"

struct _TTF_Font;

namespace engine {

class LabelSheet;
class Texture2D;

// A TrueType text line or block. The text is measured at once (the content size is always
// current) and rasterised into its own texture only when it is drawn after a change, so a
// label changed several times in a frame costs one rasterisation, and a label in a logic-only
// run never rasterises at all; a look prepared ahead (TextRasterCache) is taken instead of
// rasterised. An outline is drawn beneath the fill; both use the same font. The layout, the
// pixels and the texture are kept and rewritten in place, so a text that changes every frame
// (a counter) allocates nothing once its buffers are large enough; a label first visited while
// transparent makes its picture then, so that fading in costs its frames nothing.
class Label : public Node {
public:
    // Null (logged) when the font cannot be opened. A zero dimensions width lets the label
    // grow with its text; a given width aligns the lines within it.
    static std::shared_ptr<Label> createWithTTF(std::string_view text, std::string_view fontFile,
                                                float fontSize, Size dimensions = Size{},
                                                TextHAlignment alignment = TextHAlignment::Left);

    // The label of a whole look (its text, font, colours and outline at once); null as above.
    static std::shared_ptr<Label> createWithLook(const TextLook& look);

    Label();
    ~Label() override;

    void setString(std::string_view text);
    const std::string& getString() const { return look_.text; }
    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }

    void setTextColor(Color4B color);
    Color4B getTextColor() const { return look_.textColor; }
    // Outline `width` pixels wide around every glyph; 0 or less removes it.
    void enableOutline(Color4B color, int width);
    void disableOutline() { enableOutline(look_.outlineColor, 0); }
    int getOutlineSize() const { return look_.outline; }
    Color4B getOutlineColor() const { return look_.outlineColor; }

    // Distance between the tops of consecutive lines; defaults to the font's line skip.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setHorizontalAlignment(TextHAlignment alignment);
    void setAlignment(TextHAlignment alignment) { setHorizontalAlignment(alignment); }
    TextHAlignment getHorizontalAlignment() const { return look_.alignment; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return look_.dimensions; }

    float getFontSize() const { return static_cast<float>(look_.fontSize); }
    const std::string& getFontFile() const { return look_.fontFile; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    // Draws the label's picture from `sheet`'s texture, packed with the other members' (null:
    // from a texture of its own again).
    void setSheet(std::shared_ptr<LabelSheet> sheet);
    LabelSheet* getSheet() const { return sheet_.get(); }

    // The rendered text, rasterising it now if it changed (tests, snapshots); a sheet's member
    // gives the sheet's texture.
    Texture2D* getTexture();
    // How many times the text has been rasterised (or its prepared picture taken): a changed
    // text costs one, an unchanged label none.
    int getRasterCount() const { return rasterCount_; }
    // Everything its picture depends on.
    TextLook look() const { return look_; }

private:
    bool setFont(std::string_view fontFile, int size);
    void relayout();
    void rasterise();
    // The picture of the current look, from the prepared ones or rasterised now, into
    // `pixels` (its storage reused: a changed text allocates only when its picture outgrows
    // every one before).
    void makePicture(TexturePixels& pixels);
    // The picture is out of date (and so is the sheet's, for a member).
    void markDirty();
    friend class LabelSheet;

    // Text, font, colours, outline, alignment, box and line height, kept as one look so that
    // the prepared pictures are looked up by it without building one.
    TextLook look_;
    TextLayout layout_;                   // the text's lines, their widths and the box
    _TTF_Font* fill_ = nullptr;           // font for the glyphs
    _TTF_Font* outlineFont_ = nullptr;    // same font with the outline set
    std::shared_ptr<Texture2D> texture_;  // last rasterisation (no sheet)
    std::shared_ptr<LabelSheet> sheet_;   // the sheet it is drawn from, if any
    bool rasterDirty_ = true;             // texture_ is out of date
    int rasterCount_ = 0;                 // rasterisations so far
};

}  // namespace engine
