// The store's in-app review: request the flow, then launch it.
#pragma once

#include "platform/routine.h"

namespace engine {

// What a successful request gives, to be passed to the launch.
struct ReviewInfo {
    int id = 0;
};

// Both operations end with an error code; 0 means success.
class ReviewService {
  public:
    virtual ~ReviewService() = default;
    virtual AsyncOperation<ReviewInfo> RequestReviewFlow() = 0;
    virtual AsyncStatus LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine
