/*
 * Pins down how many hits of 2.5 finish an enemy and how its sprite changes on the way, for the
 * tinting and the fading kind.
 */
#include "MiniGameFixture.h"

#include "game/minigames/EnemyMG.h"

#include "engine/scene/Sprite.h"

namespace {

class EnemyMGTest : public MiniGameFixture {
  protected:
    EnemyMG* germ() { return host(EnemyMG::createWithSpriteName("res/MiniGames/W3_MPGerms1.png")); }
    /// Hits `enemy` until it is finished; the number of the finishing hit, or 0 after 200 hits.
    static int hitsToFinish(EnemyMG* enemy) {
        // The limit of 200 ends the loop even if an enemy never finishes.
        for (int n = 1; n <= 200; ++n)
            if (enemy->gotHit(2.5f)) return n;
        return 0;
    }
};

TEST_F(EnemyMGTest, TintedGermTurnsRedWithEachHitAndIsFinishedOnTheFortyFirst) {
    EnemyMG* g = germ();
    for (int n = 0; n < 20; ++n) ASSERT_FALSE(g->gotHit(2.5f));
    // Twenty hits take 50, half of a health of 100, so green and blue drop to half of 255, cut to
    // 127. The 21 hits that follow make 41: the fortieth brings health to 0, which is not yet
    // finished.
    EXPECT_EQ(g->sprite->getColor(), (stage::Color3B{255, 127, 127}));
    EXPECT_EQ(g->sprite->getOpacity(), 255) << "a germ does not fade";
    EXPECT_EQ(hitsToFinish(g), 21);
    // A spent germ's green and blue are 0, not a wrapped-around value.
    EXPECT_EQ(g->sprite->getColor(), (stage::Color3B{255, 0, 0}));
}

TEST_F(EnemyMGTest, FadingWaxIsFinishedOnTheThirtyThirdHitBelowOneFifth) {
    EnemyMG* wax = germ();
    wax->tintOnHit = false;
    wax->fadeOnHit = true;
    for (int n = 0; n < 32; ++n) ASSERT_FALSE(wax->gotHit(2.5f)) << n;
    EXPECT_EQ(wax->sprite->getOpacity(), 51);
    EXPECT_EQ(wax->sprite->getColor(), stage::Color3B::WHITE);
    EXPECT_TRUE(wax->gotHit(2.5f));
    // Subtraction alone would give 20 - 2.5 = 17.5, so the finishing hit must set this value
    // itself.
    EXPECT_FLOAT_EQ(wax->health, -2.0f);
}

TEST_F(EnemyMGTest, GermAtZeroHealthIsFinishedByItsFirstHit) {
    EnemyMG* g = germ();
    g->health = 0;
    EXPECT_TRUE(g->gotHit(2.5f));
}

} // namespace
