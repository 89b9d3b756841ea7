#pragma once
// How a tween goes on once a round (its time) is over.
namespace torvel {

enum class TweenLoop {
    None,      // ends after one round
    Repeat,    // plays the round again: a scale from its start value, a turn or a move on from where it got to
    PingPong,  // plays the round backwards, then forwards again, and so on
};

} // namespace torvel
