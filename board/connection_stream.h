// SPDX-License-Identifier: MIT
// The stream a worker runs one request on: the bytes the reception has received first, then,
// for a request whose body was not framed, the socket until the request's deadline. A
// framed request ends where its frame ends: reading past it finds the end of the stream.
// Writing waits at most `writeStall` for the client to take more.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

class ConnectionStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;
    // `bytes` start with the request; reading ends at `end` (npos: goes on from the socket
    // until the deadline).
    ConnectionStream(int fd, std::string& bytes, size_t end, Clock::time_point deadline,
                     std::chrono::milliseconds writeStall, const std::string& ip, int port);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd_; }

    size_t Read() const { return at_; } // how far the handler has read

  private:
    bool Fill(); // more bytes from the socket before the deadline

    int fd_;
    std::string& bytes_;
    size_t at_ = 0, end_;
    Clock::time_point deadline_;
    std::chrono::milliseconds writeStall_;
    std::string ip_;
    int port_;
};
