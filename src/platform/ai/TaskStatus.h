#pragma once
// What a behaviour-tree node, or an operation called as a tree's action, says
// about its work this frame. Operations return it (it reaches the tree as the
// int 0, 1 or 2) or a bool (true Success, false Failure); an operation that
// returns nothing counts as done, Success.
namespace torvel {

enum class TaskStatus { Running = 0, Success = 1, Failure = 2 };

} // namespace torvel
