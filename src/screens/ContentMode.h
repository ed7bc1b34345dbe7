#pragma once

// The hidden buttons that the settings page and the credits share. Six taps on one switch content
// mode: outside content mode the switch waits for content that never comes (nothing loads it
// here) behind the input-blocking overlay and ends after 60 s with a notice; in content mode it
// reads the song table again, leaves content mode and shows the home list rebuilt. Release builds
// never switch: the taps are not even counted. The other only counts its taps.
namespace ContentMode {

constexpr float TimeOut = 60.0f;
constexpr const char* TimeOutNotice = "Out of time! Load content from server fail please restart application to try again!";

// One tap on the hidden button with the count so far: the sixth from 0 sets it back to 0 and
// returns true (switch now); the others add one.
bool Tap(int& count);
// A tap on the other hidden button, which only counts: up to its sixth the count goes to the
// debug log and grows; the sixth sets it back to 0.
void CountTap(int& count);
// The switch, with the caller's wait (its timer and whether it counts).
void Switch(float& timer, bool& counting);
// One frame of the wait: once above the time-out it stops, the overlay goes and the notice opens.
void Wait(float& timer, bool& counting, float deltaTime);

} // namespace ContentMode
