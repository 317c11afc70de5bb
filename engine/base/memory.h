#pragma once
// The heap's pages, as the system sees them.
namespace eng {

// Hands the heap's free pages back to the system (after a scene change, when much was freed).
void returnFreedMemory();

}  // namespace eng
