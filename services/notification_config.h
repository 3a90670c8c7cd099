// The title, reminder texts and delays of the reminders scheduled while the game is away.
#pragma once

#include <string>

namespace Velmora::Plus {

// The texts are looked up once per run, the first time any of them is read, in the interface
// language of that moment: a later language change shows in the reminders of the next run.
class NotificationConfig {
  public:
    static const std::string& NoticeTitle();
    static constexpr int life_full_time = 4500;
    static const std::string& lift_full();
    static constexpr int next_day_time = 86400;
    static const std::string& next_day_text();
    static constexpr int day3_time = 259200;
    static const std::string& day3_text();
    static constexpr int day7_time = 604800;
    static const std::string& day7_text();

    // Forgets the texts, so the next read looks them up again as at the start of a run.
    static void Forget();
};

}  // namespace Velmora::Plus
