#pragma once

// A private CUPS scheduler for one test program: cupsd in the foreground
// with its own configuration, spool, cache, state and log folders in a
// temporary folder, listening on a domain socket there and nowhere else, and
// one PDF queue as its default destination. The system's scheduler and its
// /etc/cups are never touched. While the object lives, CUPS_SERVER names the
// socket, so the real lp (and every program started from this one) prints
// to the private queue as a user's would; the scheduler is ended and the
// folder removed with the object.
//
// The queue's device is a backend of this helper in the private ServerBin
// that keeps each job's file, as it came, in Printed() (cups-pdf reads its
// output folder only from /etc/cups, so it cannot print to a private one).
// The program prints PDF, so the job's file is a PDF.
//
//   TCupsQueue cups;
//   ASSERT_TRUE(cups.Start()) << cups.Why();
//   ... the program prints ...
//   ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why();
//   cups.JobText(0)  // pdftotext's lines of the first job

#include <sys/types.h>

#include <string>
#include <vector>

namespace halvex::test_support {

class TCupsQueue {
public:
    TCupsQueue() = default;
    TCupsQueue(const TCupsQueue&) = delete;
    TCupsQueue& operator=(const TCupsQueue&) = delete;
    ~TCupsQueue();

    // What is not installed of cupsd, lp, lpadmin, cupsdisable, cupsreject
    // and pdftotext, one name after another; empty when all are there.
    static std::string Missing();

    // Starts the scheduler, waits until it answers, adds the queue and makes
    // it the default; sets CUPS_SERVER. False with Why() otherwise.
    bool Start();
    const std::string& Why() const { return why_; }

    const std::string& QueueName() const { return queue_; }
    const std::string& Socket() const { return socket_; }

    // The queue stopped and refusing new jobs, as an operator stops it
    // (cupsdisable, cupsreject); and back to work.
    bool StopQueue();
    bool ResumeQueue();

    // The printed jobs' files, in the order the jobs came.
    std::vector<std::string> Jobs() const;
    // Waits until at least `count` jobs are printed (a cap, not a delay).
    bool WaitForJobs(size_t count, int timeoutMs = 60000);
    // The lines pdftotext -layout reads from the job's file; empty with
    // Why() when there is no such job or it is no PDF.
    std::vector<std::string> JobText(size_t job);
    // All of the job's text, one line after another (for failure messages).
    std::string JobAllText(size_t job);
    // The scheduler's process while it runs (-1 before and after).
    pid_t SchedulerPid() const { return pid_; }
    // The scheduler's error log, for failure messages.
    std::string Log() const;

private:
    bool Fail(const std::string& why);
    bool Admin(const std::string& program, const std::vector<std::string>& args);
    void StopScheduler();

    pid_t pid_ = -1;
    std::string folder_;
    std::string socket_;
    std::string printed_;
    std::string queue_ = "HalvexPDF";
    std::string why_;
    bool hadServer_ = false;
    std::string oldServer_;
};

}  // namespace halvex::test_support
