/*
 * Shows a percentage as a picture cropped from the left over a bar, and lets a finger set it.
 * Loading a picture or setting the percent ends in layoutProgress, which works out position, crop
 * and visibility again from the stored size and percent. Touch handlers run the Widget handling
 * first, then turn the finger's x into a percent, so the callback fires for finger changes but not
 * for setPercent calls.
 */
#include "engine/ui/Slider.h"

#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace stage {

Slider* Slider::create(const std::string& barFile, const std::string& progressFile) {
    return createWithInit<Slider>(barFile, progressFile);
}

bool Slider::init() { return init("", ""); }

bool Slider::init(const std::string& barFile, const std::string& progressFile) {
    if (!Widget::init()) return false;
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    bar_->setAnchorPoint(Vec2(0, 0));
    progress_->setAnchorPoint(Vec2(0, 0));
    // Negative orders put both pictures behind children added at order 0, with the progress above
    // the bar.
    addChild(bar_, -2);
    addChild(progress_, -1);
    loadBarTexture(barFile);
    loadProgressBarTexture(progressFile);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& file) {
    if (file.empty()) bar_->setTexture(nullptr);
    else bar_->setTexture(file);
    setContentSize(bar_->getContentSize());
    layoutProgress();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    if (file.empty()) progress_->setTexture(nullptr);
    else progress_->setTexture(file);
    // Keep the uncropped size, because layoutProgress narrows the sprite's rectangle and needs the
    // full width each time.
    progressSize_ = progress_->getContentSize();
    layoutProgress();
}

void Slider::setPercent(int percent) {
    percent_ = percent;
    layoutProgress();
}

float Slider::getProgressWidth() const {
    // A 200 point picture at 25 percent shows 50 points; a stored 130 shows all 200.
    return progressSize_.width * static_cast<float>(std::clamp(percent_, 0, 100)) / 100.0f;
}

void Slider::layoutProgress() {
    if (!progress_) return;
    const Size size = getContentSize();
    progress_->setPosition((size.width - progressSize_.width) / 2, (size.height - progressSize_.height) / 2);
    // Show the left part of the picture; the sprite's rectangle does the cutting.
    progress_->setTextureRect(Rect(0, 0, getProgressWidth(), progressSize_.height));
    progress_->setVisible(getProgressWidth() > 0);
}

void Slider::percentFromTouch(Touch* touch) {
    float width = getContentSize().width;
    if (width <= 0) return;
    float x = convertToNodeSpace(touch->getLocation()).x;
    // Rounds to the nearest whole percent: x 200 on a 300 point bar gives 67. A finger dragged
    // past either end gives 0 or 100.
    int percent = static_cast<int>(std::lround(std::clamp(x / width, 0.0f, 1.0f) * 100));
    if (percent == percent_) return;
    setPercent(percent);
    if (callback_) callback_(this, EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    percentFromTouch(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    percentFromTouch(touch);
}

} // namespace stage
