#pragma once

namespace qm {

// The race's playback time: seconds since the start signal, advanced by frame time × speed.
// Everything that happens on the track (runner positions, crossings, photo pauses, the end of
// the race) reads this one clock, so replay speeds, scrubbing and slow motion move them all.
//
// A photo pause holds the clock: it stands still while the hold runs down in real time (faster
// when the player fast-forwards, never slower, so slow motion does not stretch the photo).
class RaceClock
{
public:
    // Starts at 0 for a race of this length (seconds of race time) at this speed.
    void Start(double length, double speed = 1);
    void Stop();
    bool running() const { return m_running; }

    double time() const { return m_time; }
    double length() const { return m_length; }
    bool atEnd() const { return m_running && m_time >= m_length; }
    // 0 at the start signal, 1 at the end of the race.
    double fraction() const { return m_length > 0 ? m_time / m_length : 0; }

    // The player's chosen speed, and automatic slow motion on top of it.
    void setSpeed(double speed);
    double speed() const { return m_speed; }
    void setSlowMotion(bool on) { m_slowMotion = on; }
    bool slowMotion() const { return m_slowMotion; }
    // What the clock advances by per second of frame time (0 while held).
    double rate() const;
    static constexpr double slowMotionSpeed = 0.25;

    // Moves the clock by one frame; returns the race time it moved (0 while held or stopped).
    double Advance(double dt);
    // Puts the clock at a moment of the race (clamped to the race); a pending hold is dropped.
    void Seek(double t);

    // The photo pause: the clock stands still for this many seconds.
    void Hold(double seconds);
    bool holding() const { return m_hold > 0; }
    // Runs the hold down by one frame; true when it has just run out.
    bool AdvanceHold(double dt);
    // 0 when the hold began, 1 when it ends; -1 when there is none.
    double holdProgress() const;
    void ClearHold() { m_hold = m_holdLength = 0; }

private:
    double m_time = 0;
    double m_length = 0;
    double m_speed = 1;
    bool m_slowMotion = false;
    bool m_running = false;
    double m_hold = 0;
    double m_holdLength = 0;
};

} // namespace qm
