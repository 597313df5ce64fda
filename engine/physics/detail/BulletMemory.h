#pragma once
// Bullet's heap blocks come from free lists by size class, so steady play allocates nothing in it:
// a stack made puts thirty bodies in the world, a body let go makes a broadphase proxy and tree nodes, a
// body that falls asleep moves between the broadphase's trees (a node freed, one made), contacts come
// and go. Blocks freed go back to the list of their class on the freeing thread, and are reused; a list
// that runs dry takes a chunk of blocks at once, and the lists only grow to the peak use.
// Installed once, by the first physics world and before it makes anything, and never removed: every
// block Bullet frees was made through it. Under the address sanitizer blocks go straight to the system
// heap, so use after free inside Bullet is still caught.
namespace engine::detail {

void UseBulletMemoryPools();

// Blocks taken from the heap so far: the lists' chunks and the larger blocks (every Bullet block under
// the address sanitizer).
long long BulletHeapBlocks();

}  // namespace engine::detail
