/*
 * Blocks touches by registering a listener that accepts and swallows them. create runs init, which
 * wires the listener to onTouchBegan and attaches it to the shield as its node.
 */
#include "widgets/LayerShield.h"

#include "engine/Director.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

std::shared_ptr<LayerShield> LayerShield::create() {
    auto shield = std::make_shared<LayerShield>();
    if (!shield->init()) return nullptr;
    return shield;
}

bool LayerShield::init() {
    listener_ = engine::EventListenerTouchOneByOne::create();
    // Swallowing works together with the true returned by onTouchBegan: a touch has to be claimed
    // before it is withheld from listeners further down.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_, this);
    return true;
}

bool LayerShield::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// A second call adds another countdown without cancelling the first, so the shortest one decides.
void LayerShield::setLifeTime(float seconds) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::RemoveSelf::create(true)));
}
