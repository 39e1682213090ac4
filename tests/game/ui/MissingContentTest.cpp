/*
 * Runs a popup, a star meter, the settings and an alert dialog together with none of their
 * pictures on disk. The widgets must still be created and keep working, and the error log must
 * name one expected picture for each of them.
 */
#include "UiFixture.h"

#include "game/menus/Settings.h"
#include "game/scene/StarMeter.h"
#include "game/ui/AlertDialogBuilder.h"
#include "game/ui/Dialog.h"
#include "game/ui/Popup.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

using namespace stage;
using UICustom::Popup;

// An empty content folder: every widget still builds and runs, and the log names the missing pictures.
class MissingContentTest : public UiFixture {};

TEST_F(MissingContentTest, WidgetsWithoutTheirPicturesBuildRunAndNameWhatIsMissing) {
    Popup* popup = UICustom::Popup::createAsConfirmDialogue("", "Paused", [] {});
    ASSERT_NE(popup, nullptr);
    scene_->addChild(popup, 100);
    StarMeter* meter = StarMeter::create();
    ASSERT_NE(meter, nullptr);
    scene_->addChild(meter);
    Settings* settings = Settings::create();
    ASSERT_NE(settings, nullptr);
    scene_->addChild(settings);
    auto builder = common::AlertDialogBuilder::create();
    builder->setMessage("Hello");
    builder->setPositiveButton("OK", nullptr);
    builder->build()->open(scene_);

    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(StarMeter::EVENT_AWARD_STAR);
    tapAt({960, 540});
    stage_->stepSeconds(2);
    EXPECT_FLOAT_EQ(meter->points, 15);

    // The messages are joined so that a file name can be looked up without depending on their
    // order or wording.
    std::string errors;
    for (const std::string& e : log_->errors()) errors += e + "\n";
    for (const char* file :
         {"res/UI/pause panel.png", "res/Star/star.png", "res/UI/optionsBg.png", "images/btn_basic.png"})
        EXPECT_NE(errors.find(file), std::string::npos) << file << " not named in:\n" << errors;
}
