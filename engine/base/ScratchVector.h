#pragma once
// ScratchVector<T>: a working list borrowed for one call from a per-thread stack of lists that keep their
// capacity, so code that gathers, sorts or walks a temporary list every frame stops allocating once the
// lists have grown. Borrowing nests (a hook run from inside the call may borrow again); a borrow ends with
// its scope, and borrows end in reverse order, as scopes do. Once the thread's stack is torn down (objects
// destroyed at exit), a borrow gets a list of its own.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchVector {
public:
    ScratchVector() {
        if (tornDown_) {
            list_ = &own_;
            return;
        }
        Stack& stack = Local();
        depth_ = stack.depth++;
        if (stack.lists.size() <= depth_) stack.lists.emplace_back();  // a deque keeps earlier lists in place
        list_ = &stack.lists[depth_];
        list_->clear();
        borrowed_ = true;
    }
    ~ScratchVector() {
        if (!borrowed_) return;
        list_->clear();
        --Local().depth;
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_; }

private:
    struct Stack {
        std::deque<std::vector<T>> lists;
        std::size_t depth = 0;
        ~Stack() { tornDown_ = true; }
    };
    static Stack& Local() {
        thread_local Stack stack;
        return stack;
    }
    static inline thread_local bool tornDown_ = false;  // trivially destroyed: readable to the end

    std::vector<T>* list_ = nullptr;
    std::vector<T> own_;
    std::size_t depth_ = 0;
    bool borrowed_ = false;
};

}  // namespace engine
