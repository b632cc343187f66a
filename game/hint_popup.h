// CHintPopup: one hint picture shown over the game screen. It fades in, waits
// for a click, fades out and then reports that it has finished; hint 0 also
// plays the two demonstration animations. The game is paused while it exists.
#pragma once

class CGameResources;

class CHintPopup {
public:
    static constexpr float kFadeSpeedPerStep = 0.05f;  // alpha per 30 ms
    static constexpr float kMsPerStep = 30.0f;

    // Resources may be null (headless): the popup then only fades.
    explicit CHintPopup(const CGameResources* resources, int index = 0);

    // True once the popup has faded out completely.
    bool update(float elapsedMs);
    // The player pressed the left button anywhere.
    void click();
    void draw() const;

    int index() const { return m_index; }
    float alpha() const { return m_alpha; }
    float speed() const { return m_speed; }

private:
    const CGameResources* m_resources;
    int m_index;
    float m_alpha = 0.0f;
    float m_speed = kFadeSpeedPerStep;
};
