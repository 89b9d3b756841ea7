#pragma once
// Names of the messages the puppet's components send, shared by senders and
// receivers.
namespace torvel::PuppetMessages {

// To a prop's object when a PropSlot takes it; one value: the slot's object.
inline constexpr const char* kPropAttached = "PropAttached";
// To a prop's object when its slot lets it go; one value: the slot's object.
inline constexpr const char* kPropDropped = "PropDropped";

} // namespace torvel::PuppetMessages
