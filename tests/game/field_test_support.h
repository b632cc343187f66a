// Shared set-up for the board tests: a host that records every sound,
// particle and text the board asks for, and small builders for level
// descriptions and boards in a known state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/field.h"
#include "game/rules/field_host.h"

class RecordingHost : public FieldHost {
public:
    struct Particle {
        float size;
        Vec4 position;
        Vec4 velocity;
    };
    struct Text {
        std::string text;
        Vec4 position;
        float size;
        Vec4 velocity;
        Color colour;
    };

    void playSound(int number) override { sounds.push_back(number); }
    bool isSoundPlaying(int number) const override;
    void spawnParticle(float size, const Vec4& position, const Vec4& velocity) override {
        particles.push_back({size, position, velocity});
    }
    void spawnText(const std::string& text, const Vec4& position, float size, const Vec4& velocity,
                   const Color& colour) override {
        texts.push_back({text, position, size, velocity, colour});
    }
    void pointerPosition(int& x, int& y) const override {
        x = pointerX;
        y = pointerY;
    }
    void raiseHighestLevel(int level) override { levelsRaised.push_back(level); }

    int soundCount(int number) const;
    int textCount(const std::string& text) const;
    void clear();

    std::vector<int> sounds;
    std::vector<Particle> particles;
    std::vector<Text> texts;
    std::vector<int> levelsRaised;
    int pointerX = -1000;
    int pointerY = -1000;
    bool soundsKeepPlaying = false;  // isSoundPlaying answers for sounds already played
};

// A map of one character repeated for every position of the board.
std::string uniformMap(int rows, int width, char cell);
int positionCount(int rows, int width);

LevelDescription makeLevel(int rows, int width, const std::string& map, int colors = 5, int fillPercent = 0,
                           int newBallsPercent = 0, int jokerPercent = 0);

std::unique_ptr<CField> makeField(const LevelDescription& level, FieldHost* host, unsigned seed = 1,
                                  bool playMode = true);

// Runs updates of 16 ms until the board has faded in.
void finishIntro(CField& field);
// Runs n updates of dtMs.
void runUpdates(CField& field, int n, float dtMs = 16.0f);
// Runs at least one update and then more until no ball rolls, appears or
// explodes, no effect runs and the board is not spawning; answers the number
// of updates taken.
int settle(CField& field, int maxUpdates = 5000);

int ballCount(const CField& field);
int countCellsInState(const CField& field, int state);

// A 9 by 9 board (61 cells) of dirty cells with a resting anchor ball of colour
// 4 at (8, 4), past its fade-in and in play. Previews only if newBallsPercent.
std::unique_ptr<CField> makePlayBoard(FieldHost* host, int newBallsPercent = 0, int colors = 5);
