/*
 * Keeps pending notifications in a store and delivers them when they fall due. Sending and
 * cancelling change the store and then call Arm, which aims a single engine timer at the earliest
 * entry. When the timer fires, DeliverDue takes the due entries out of the store, records them in
 * shown_, passes them to notify-send if that was found, and calls Arm once more. The store and the
 * timer have to agree, so each successful change to the store is followed by Arm.
 */
#include "platform/sim/local_notifications.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {
namespace {

// Counts from the system clock's epoch rather than from program start, so a due time kept by one
// run still has a meaning in the next.
double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// notify-send on the PATH, looked up without a shell.
std::filesystem::path FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH traditionally means the current directory; it is skipped, so
        // nothing is picked up from there.
        if (dir.empty())
            continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string Seconds(double s) {
    std::ostringstream out;
    out << std::llround(s) << " s";
    return out.str();
}

}  // namespace

LocalNotifications::LocalNotifications(Engine& engine, std::shared_ptr<NotificationStore> store,
                                       NotificationOptions options)
    : engine_(engine), store_(std::move(store)), options_(std::move(options)) {
    if (!store_)
        store_ = std::make_shared<MemoryNotificationStore>();
    if (!options_.clock)
        options_.clock = WallClock;
    if (options_.desktop)
        notifySend_ = FindProgram("notify-send");
    // The store may already hold entries when it is handed over; those overdue get a delay of
    // zero.
    Arm();
}

// The timer's lambda holds a bare this, so its token is marked dead before the object goes.
LocalNotifications::~LocalNotifications() {
    if (armed_)
        armed_->alive = false;
}

int LocalNotifications::SendNotification(const LocalNotification& notification) {
    // A negative delay counts as due now: at clock time 1000, a delay of 30 is due at 1030 and a
    // delay of -5 at 1000.
    double due = Now() + std::max(0.0, notification.delaySeconds);
    int64_t id = store_->Add(due, notification);
    // An id of zero or less means the store refused. Only the first refusal in a row is logged;
    // storeRefusing_ keeps the rest quiet until the store works again.
    if (id <= 0) {
        if (!storeRefusing_)
            Log::Error("Could not keep the notification \"" + notification.title +
                       "\"; it will not be shown");
        storeRefusing_ = true;
        return 0;
    }
    storeRefusing_ = false;
    Log::Info("Notification scheduled in " + Seconds(notification.delaySeconds) + ": " +
              notification.message);
    Arm();
    return static_cast<int>(id);
}

void LocalNotifications::CancelAllNotifications() {
    // Counted before the removal, as the log line needs the number afterwards.
    size_t pending = store_->All().size();
    if (!store_->RemoveAll()) {
        if (!storeRefusing_)
            Log::Error("Could not cancel the pending notifications");
        storeRefusing_ = true;
        // The entries are taken to be still in the store, so the timer stays armed for them.
        return;
    }
    storeRefusing_ = false;
    if (pending > 0)
        Log::Info("Cancelled " + std::to_string(pending) + " pending notifications");
    Arm();
}

std::vector<LocalNotification> LocalNotifications::Pending() const {
    std::vector<LocalNotification> out;
    for (auto& s : store_->All())
        out.push_back(s.notification);
    return out;
}

int LocalNotifications::DeliverDue() {
    double now = Now();
    int count = 0;
    for (auto& s : store_->All()) {
        // Stopping at the first entry still to come relies on All() being sorted by due time, as
        // Arm does when it takes the front. The small margin lets a reading just short of the due
        // time count.
        if (s.due > now + 1e-6)
            break;
        if (!store_->Remove(s.id))
            continue;  // not shown twice: it may be shown by the next run instead
        ++count;
        shown_.push_back(s.notification);
        Log::Info("Notification shown: " + s.notification.title + " - " + s.notification.message);
        ShowOnDesktop(s.notification);
    }
    Arm();
    return count;
}

void LocalNotifications::Arm() {
    auto all = store_->All();
    if (all.empty()) {
        if (armed_)
            armed_->alive = false;
        armed_.reset();
        return;
    }
    double due = all.front().due;
    // A later notification does not disturb the timer: when armed for 1030, adding one due at 1060
    // returns here, while one due at 1010 replaces the timer.
    if (armed_ && armed_->alive && armedFor_ == due)
        return;
    if (armed_)
        armed_->alive = false;  // the engine drops the older timer
    // Each timer gets a token of its own, so that dropping an old timer does not drop its
    // successor.
    armed_ = std::make_shared<Life>();
    armedFor_ = due;
    // The engine's clock can run apart from the service's (a machine that slept, a simulator);
    // DeliverDue checks the service's clock and arms again for whatever is still to come.
    float delay = static_cast<float>(std::max(0.0, due - Now()));
    engine_.Schedule(
        delay, [this] { DeliverDue(); }, armed_);
}

// Each argument is a separate string and no shell reads them, so spaces and quotes in a title or
// message arrive unchanged.
std::vector<std::string> LocalNotifications::DesktopCommand(const std::filesystem::path& program,
                                                            const std::string& appName,
                                                            const LocalNotification& notification) {
    // "--" ends the options, so a title that starts with a dash is shown, not parsed.
    return {program.string(), "--app-name=" + appName, "--", notification.title,
            notification.message};
}

void LocalNotifications::ShowOnDesktop(const LocalNotification& notification) {
    // Empty when the desktop option is off or notify-send was not found; the notification is then
    // only logged and recorded.
    if (notifySend_.empty())
        return;
    std::vector<std::string> args = DesktopCommand(notifySend_, options_.appName, notification);
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until execv has run; execv also needs
    // the null pointer at the end.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Two forks, so the program never has to wait for notify-send nor leave a zombie behind.
    pid_t child = ::fork();
    if (child == 0) {
        // The child exits as soon as it has forked, which leaves the grandchild to the system to
        // reap. Both leave through _exit, so the parent's exit handlers and buffered output are
        // not run a second time.
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // Detaches notify-send from the program's own input and output; if the device cannot
            // be opened, it runs with the inherited streams.
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    if (child < 0) {
        Log::Error("Could not show the notification on the desktop: fork failed");
        return;
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been reaped. The wait
    // is short, because the child does not wait for notify-send.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace engine
