/*
 * Gives each address a bucket of up to burst_ posts that refills by one every secondsPerPost_
 * seconds, worked out from the elapsed time at the next call. Full buckets are dropped once the
 * table reaches kMaxAddresses entries.
 */
#include "gallery/PostLimiter.h"

#include <algorithm>
#include <cmath>

bool PostLimiter::allow(const std::string& address, double now, uint32_t& retryAfter) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (burst_ == 0) return true;  // no limit configured
    if (buckets_.size() >= kMaxAddresses) forgetFull(now);
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        if (buckets_.size() >= kMaxAddresses) {
            // Every known address is still limited: a new one waits for room
            // rather than growing the table without bound.
            retryAfter = uint32_t(std::ceil(secondsPerPost_));
            return false;
        }
        found = buckets_.emplace(address, Bucket{double(burst_), now}).first;
    }
    Bucket& b = found->second;
    const double refill = secondsPerPost_ > 0 ? (now - b.at) / secondsPerPost_ : double(burst_);
    b.posts = std::min(double(burst_), b.posts + std::max(0.0, refill));
    b.at = now;
    if (b.posts >= 1.0) {
        b.posts -= 1.0;
        return true;
    }
    // With 0.5 posts left and 6 s a post, the wait is 0.5 * 6 = 3 s.
    retryAfter = uint32_t(std::max(1.0, std::ceil((1.0 - b.posts) * secondsPerPost_)));
    return false;
}

void PostLimiter::forgetFull(double now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double refill = secondsPerPost_ > 0 ? (now - it->second.at) / secondsPerPost_ : double(burst_);
        // Dropping a full bucket loses nothing, since an address without one starts full.
        if (it->second.posts + refill >= double(burst_)) it = buckets_.erase(it);
        else ++it;
    }
}
