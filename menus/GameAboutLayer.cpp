/*
 * Shows the about screen as a layer that slides up over the menu and closes on a tap outside its
 * buttons. init builds the whole tree hidden: a transparent shade, and a panel and a content node
 * one screen height below their resting places; layerInAction then brings them in together. A tap
 * reaches the layer's own listener, which calls layerOverAction to run the same movement backwards
 * and remove the layer. The closing flag makes sure this happens once. Texts are placed from the
 * top down, so moving one shifts those that hang from it.
 */
#include "menus/GameAboutLayer.h"

#include <algorithm>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "app/Settings.h"
#include "audio/MySound.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "host/ShareAndAppraise.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

using A = AssetCatalog;

constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kGrey{100, 100, 100, 255};
// Shared by the slide, the shade's fade and the wait before the layer removes itself; they have to
// agree, or the layer would vanish before its parts are gone.
constexpr float kSlideTime = 0.8f;

// Adds a grey label, fitted to the screen width less the padding on both sides, and leaves the
// placing to the caller. Gives null when the label can't be made, so callers check before using
// it.
engine::Label* addText(engine::Node* parent, std::string_view text, float size, bool outlined) {
    auto label = engine::Label::createWithTTF(text, A::kFont, size, engine::Size{},
                                              engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setTextColor(kGrey);
    if (outlined) label->enableOutline(kGrey, 2);
    ScreenLayout::fitWidth(label.get(), C::getSize().width - 2.0f * ScreenLayout::kTextPadding);
    return parent->addChild(std::move(label));
}

// Half a label's height, or 0 for a missing one.
float halfHeight(const engine::Node* node) {
    return node ? node->getContentSize().height * 0.5f : 0.0f;
}

// Gives 0 for a missing label, like halfHeight, so the spacing sums in init still work when a text
// is absent.
float lineHeight(const engine::Label* label) {
    return label ? label->getLineHeight() : 0.0f;
}

}  // namespace

std::shared_ptr<GameAboutLayer> GameAboutLayer::create() {
    auto layer = std::make_shared<GameAboutLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

// A missing picture or text leaves a gap instead of failing: what depends on it is skipped or
// falls back to a default position.
bool GameAboutLayer::init() {
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;

    // Black at full strength but with opacity 0, so it starts unseen; layerInAction fades it to
    // 200, which leaves the menu faintly visible.
    shade = addChild(engine::LayerColor::create({0, 0, 0, 255}), -1);
    if (shade) shade->setOpacity(0);

    const auto& insets = A::kAboutPanelInsets;
    panel = addChild(engine::Scale9Sprite::create(
        A::kAboutPanel, engine::Rect{insets[0], insets[1], insets[2], insets[3]}));
    if (panel) {
        // The panel's art is drawn for the reference height: a taller screen stretches it
        // along, so it still covers the menu from edge to edge.
        const float height = panel->getOriginalSize().height;
        // On a screen 1.25 times the reference height, art 1000 high is stretched to 1250. On a
        // shorter screen the maximum keeps the art's own height, so the panel isn't squeezed.
        panel->setContentSize({w, std::max(height, height * h / ScreenLayout::kReference.height)});
        // The panel is placed by its centre, so it travels from -h/2 to h/2, one full screen
        // height. The content node goes from -h to 0, the same distance, which keeps the two
        // together as they slide.
        panel->setPosition(w * 0.5f, -h * 0.5f);
    }

    content = addChild(engine::Node::create());
    content->setPositionY(-h);

    if (auto logo = engine::Sprite::createWithSpriteFrameName("studio_logo.png")) {
        logo->setPosition(w * 0.5f, h * 0.83f);
        content->addChild(std::move(logo));
    }
    // Makes a button without a text of its own and puts a translated label on it as a child. The
    // label's position is therefore in the button's space, half its width and height, and it moves
    // along with the button.
    auto labelled = [this](float x, float y, std::string_view key) -> MyButton* {
        MyButton* button = content->addChild(
            MyButton::create("green_small_button_a.png", "green_small_button_b.png", ""));
        if (!button) return nullptr;
        button->setPosition(x, y);
        if (auto label =
                engine::Label::createWithTTF(C::getStringFromDictionary(key), A::kFont, 40)) {
            label->setTextColor(kWhite);
            label->enableOutline(kWhite, 1);
            const engine::Size b = button->getContentSize();
            label->setPosition(b.width * 0.5f, b.height * 0.5f);
            ScreenLayout::fitOn(label.get(), button);
            button->addChild(std::move(label));
        }
        return button;
    };
    followButton = labelled(w * 0.33f, h * 0.72f, "follow");
    onEnded(followButton, [this] { onFollowTouch(); });
    evaluateButton = labelled(w * 0.67f, h * 0.72f, "evaluate");
    onEnded(evaluateButton, [this] { onEvaluateTouch(); });

    engine::Label* producer = addText(content, C::getStringFromDictionary("producer"), 40, false);
    if (producer) producer->setPosition(w * 0.5f, h * 0.61f);
    // From here on each text hangs from the one above it. When one is missing, a fallback position
    // stands in, so the texts below still have a place to start from.
    const float producerY = producer ? producer->getPositionY() : h * 0.61f;

    engine::Label* members = addText(content, C::getStringFromDictionary("member"), 44, true);
    if (members) {
        members->setPosition(w * 0.5f,
                             producerY - halfHeight(members) - lineHeight(producer) * 1.4f);
        // The line height is set after the label has been placed, so the position rests on its
        // height before this change, while the music label below uses the height after it.
        // Swapping the two steps would shift a text of several lines.
        members->setLineHeight(60);
    }
    const float membersY = members ? members->getPositionY() : producerY;

    engine::Label* music = addText(content, C::getStringFromDictionary("music"), 40, false);
    if (music) {
        // With a music label 50 high and a members text 180 high, it sits 65 + 90 = 155 below the
        // middle of the members text, so it clears that text however many lines it has.
        music->setPosition(w * 0.5f,
                           membersY - music->getContentSize().height * 1.3f - halfHeight(members));
    }
    const float musicY = music ? music->getPositionY() : membersY;

    engine::Label* title = addText(content, C::getStringFromDictionary("music_name"), 44, true);
    if (title) {
        title->setPosition(w * 0.5f, musicY - halfHeight(title) - lineHeight(music) * 1.4f);
        title->setLineHeight(60);
    }

    engine::Label* heading = addText(content, C::getStringFromDictionary("other_game"), 46, false);
    if (heading) heading->setPosition(w * 0.5f, h * 0.3f);
    const float headingY = heading ? heading->getPositionY() : h * 0.3f;

    // Places a game's icon under the heading and its name under the icon. With the heading at 400
    // and its line height 50, an icon 120 high is centred at 400 - 60 - 75 = 265; a name with a
    // line height of 40 goes to 265 - 60 - 32 = 173.
    auto otherGame = [&](float x, std::string_view frame, std::string_view name) -> ScaleButton* {
        ScaleButton* button = content->addChild(ScaleButton::create(frame, frame, ""));
        if (!button) return nullptr;
        const float bh = button->getContentSize().height;
        button->setPosition(x, headingY - bh * 0.5f - lineHeight(heading) * 1.5f);
        // As tall as the panel's other small texts.
        if (engine::Label* label = addText(content, name, 40, false)) {
            // Close under its icon, leaving room above the copyright line.
            label->setPosition(x, button->getPositionY() - bh * 0.5f - lineHeight(label) * 0.8f);
        }
        return button;
    };
    fernixaButton = otherGame(w * 0.33f, "fernixa_button.png", "FERNIXA");
    onEnded(fernixaButton, [this] { onFernixaTouch(); });
    swapplinButton = otherGame(w * 0.67f, "swapplin_button.png", "SWAPPLIN");
    onEnded(swapplinButton, [this] { onSwapplinTouch(); });

    if (auto notice = engine::Sprite::createWithSpriteFrameName("copy_right.png")) {
        // Above the panel's inner frame line (its art draws the line 54 units up from its
        // foot, 3 wide, and a stretched panel keeps its foot), and clear of a home indicator.
        constexpr float kFrameLineTop = 56.0f, kGap = 14.0f;
        // The foot at the panel's resting place, not where it stands now below the screen. A panel
        // 1400 high on a screen of 1280 has its foot at -60, so the notice's lower edge must be at
        // least at -60 + 56 + 14 = 10.
        const float panelFoot = panel ? 0.5f * h - 0.5f * panel->getContentSize().height : 0.0f;
        notice->setPosition(w * 0.5f, std::max(ScreenLayout::fromBottom(0.05f),
                                               panelFoot + kFrameLineTop + kGap +
                                                   0.5f * notice->getContentSize().height));
        notice->setOpacity(150);
        content->addChild(std::move(notice));
    }

    listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming every touch, with swallowing on, keeps taps from reaching the menu underneath, and
    // a touch has to be claimed here for onTouchEnded to be called.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // Checked here as well as in layerOverAction, so that further taps during the slide-out
        // don't play the sound again.
        if (closing) return;
        MySound::playEffect(A::kSoundButton);
        layerOverAction();
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);

    layerInAction();
    return true;
}

// Relies on the starting positions set in init: the panel's end point is the screen centre and the
// content's is the origin.
void GameAboutLayer::layerInAction() {
    const engine::Size size = C::getSize();
    if (shade) shade->runAction(engine::FadeTo::create(kSlideTime, 200));
    if (panel) {
        panel->runAction(engine::EaseExponentialOut::create(
            engine::MoveTo::create(kSlideTime, {size.width * 0.5f, size.height * 0.5f})));
    }
    content->runAction(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideTime, {0, 0})));
}

// Plays the exit once: a second call returns at the flag. The layer stays alive through the slide
// and removes itself after kSlideTime.
void GameAboutLayer::layerOverAction() {
    if (closing) return;
    closing = true;
    const engine::Size size = C::getSize();
    addChild(LayerShield::create(), 10);
    if (shade) {
        shade->stopAllActions();
        shade->runAction(engine::FadeOut::create(kSlideTime));
    }
    for (engine::Node* part : {static_cast<engine::Node*>(panel), content}) {
        if (!part) continue;
        part->stopAllActions();
        // Moves by a distance rather than to a point, so one action suits both parts although they
        // rest at different positions, and closing during the slide-in starts from where they are.
        part->runAction(engine::EaseExponentialOut::create(
            engine::MoveBy::create(kSlideTime, {0, -size.height})));
    }
    // Runs on the layer itself, since removing it takes the shade, the panel, the content and the
    // shield away in one go.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime),
                                       engine::RemoveSelf::create(true)));
}

void GameAboutLayer::onFollowTouch() {
    engine::Application::openURL(Settings::kStudioPageAddress);
}

void GameAboutLayer::onEvaluateTouch() {
    ShareAndAppraise::jumpToMarket();
}

// The other games are shown, not yet linked.
void GameAboutLayer::onFernixaTouch() {}

void GameAboutLayer::onSwapplinTouch() {}
