#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace stage {

class Sprite;

/// A horizontal bar with a progress picture that fills it from the left (both centred on each other),
/// used as a progress bar.
///
/// The percent is kept as set (values outside 0..100 included, so a caller that reads it back gets its
/// own value); the drawn fill is clamped to 0..100 %. The content size is the bar picture's size.
/// Touch is on by default: a finger on the bar sets the percent from its x position and reports
/// ON_PERCENTAGE_CHANGED. Progress bars turn it off with `setTouchEnabled(false)`.
class Slider : public Widget {
  public:
    enum class EventType { ON_PERCENTAGE_CHANGED };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create(const std::string& barFile = "", const std::string& progressFile = "");
    bool init() override;
    bool init(const std::string& barFile, const std::string& progressFile);

    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);

    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(const Callback& callback) { callback_ = callback; }

    Sprite* getBarRenderer() const { return bar_; }
    Sprite* getProgressRenderer() const { return progress_; }
    /// The part of the progress picture shown, in points from its left edge.
    float getProgressWidth() const;

  protected:
    Slider() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;

  private:
    void layoutProgress();
    void percentFromTouch(Touch* touch);

    Sprite* bar_ = nullptr;
    Sprite* progress_ = nullptr;
    Size progressSize_;
    int percent_ = 0;
    Callback callback_;
};

} // namespace stage
