// Another process holding a store file locked, as a second copy of the game or a backup
// tool in the middle of a copy would: a child takes an exclusive transaction on the
// file and keeps it until it is released.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace MMTest {

class StoreLockHolder {
public:
    // Returns once the child holds the lock, or has failed to take it (see Held).
    explicit StoreLockHolder(const std::string& path) {
        int ready[2], release[2];
        if (pipe(ready) != 0) return;
        if (pipe(release) != 0) {
            close(ready[0]), close(ready[1]);
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(3);
            if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
            char byte = 'l';
            if (write(ready[1], &byte, 1) != 1) _exit(5);
            if (read(release[0], &byte, 1) != 1) _exit(6);  // held until the parent says so
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        held_ = child_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~StoreLockHolder() { Release(); }
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    bool Held() const { return held_; }

    // Lets the child give the lock up and end; its exit status (0 when all went well).
    int Release() {
        if (child_ <= 0) return -1;
        if (write(release_, "r", 1) != 1) kill(child_, SIGKILL);  // never left waiting below
        close(release_);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        held_ = false;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

}  // namespace MMTest
