#pragma once
// For tests: an interchange file as the Perl reader of book vendors' systems
// (Business::Edifact::Interchange) reads it, one line a message ("MSG", type,
// reference, message code) and a line a LIN item; "EXIT n" when it refused.

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace halvex::edifact::peer_test {

inline std::string RunPerlPeer(const std::string& file)
{
    const char* script =
        "use strict; use warnings; use Business::Edifact::Interchange;"
        "local $SIG{__WARN__} = sub { die @_ };"
        "my $i = Business::Edifact::Interchange->new; $i->parse_file($ARGV[0]);"
        "for my $m (@{$i->messages}) {"
        "  print join(\"\\t\", 'MSG', $m->type, $m->reference_number, $m->message_code), \"\\n\";"
        "  for my $l (@{$m->items || []}) {"
        "    print join(\"\\t\", 'LIN', $l->{line_number}, $l->{item_number}, $l->title), \"\\n\"; } }";
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execlp("perl", "perl", "-e", script, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "EXIT " + std::to_string(status);
    return out;
}

}  // namespace halvex::edifact::peer_test
