/*
 * Numbers function-object callbacks from 1, leaving token 0 to those compared by receiver and
 * method bytes; a token never equals 0.
 */
#include "view/VL_EventCallback.h"

namespace {
uint64_t gNextToken = 1;
}

VL_EventCallback::VL_EventCallback(Fn fn) : fn_(std::move(fn)), token_(gNextToken++) {}

bool VL_EventCallback::operator==(const VL_EventCallback& other) const {
    if (token_ != 0 || other.token_ != 0) return token_ == other.token_;
    return receiver_ == other.receiver_ && methodSize_ == other.methodSize_ &&
           std::memcmp(method_, other.method_, methodSize_) == 0;
}
