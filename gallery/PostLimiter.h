#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// How often one address may post: a bucket of `burst` posts per address that
// refills at one post every `secondsPerPost`. Addresses whose bucket is full
// again are forgotten when the table grows past `kMaxAddresses`, so that a
// flood of addresses costs bounded memory.
class PostLimiter {
public:
    static constexpr size_t kMaxAddresses = 10000;

    PostLimiter(uint32_t burst, double secondsPerPost) : burst_(burst), secondsPerPost_(secondsPerPost) {}

    // Whether `address` may post at `now` (seconds of a steady clock); takes
    // one post from its bucket when it may. `retryAfter` is set to the whole
    // seconds until the next post is allowed when it may not.
    bool allow(const std::string& address, double now, uint32_t& retryAfter);

private:
    struct Bucket {
        double posts;
        double at;
    };
    void forgetFull(double now);

    uint32_t burst_;
    double secondsPerPost_;
    std::map<std::string, Bucket> buckets_;
    std::mutex mutex_;
};
