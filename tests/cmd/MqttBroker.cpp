/*
 * Runs a private mosquitto broker for each test on a loopback port chosen when the object is
 * built. The constructor writes its config into the test's folder. start spawns the broker and
 * waits until the port accepts connections, stop terminates it, and the destructor kills one that
 * is still running. The same config and port serve a start after stop. subscribe runs
 * mosquitto_sub so that each message arrives as one line, "retained topic payload"; messageOf
 * splits that line, and waitForMessage and waitForError poll running programs against a deadline.
 * makeTlsFiles creates a CA and a localhost server certificate with openssl.
 */
#include "MqttBroker.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp, so the broker inherits the test's environment.
extern char** environ;

namespace cmdtest {

namespace {

using namespace std::chrono_literals;

// Converts port to network byte order; port 0 asks the kernel to pick one at bind.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now; the kernel's choice, so parallel tests do
// not collide.
int freePort() {
    // Binds to port 0 and reads back the port the kernel gave. It returns 0 if bind or getsockname
    // fails. The socket is closed before returning, so the port is only free, not reserved.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// A completed TCP connect means something is listening on port.
bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// std::system returns 0 only when the shell ran and the command exited with 0.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace

// The port is picked once here, so every start listens on the same port.
MqttBroker::MqttBroker(const std::filesystem::path& folder, const MqttListener& listener)
    : m_config(folder / "mosquitto.conf"), m_port(freePort()) {
    std::ofstream config(m_config);
    config << "listener " << m_port << " 127.0.0.1\n";
    // Sessions and retained messages outlive a restart, as on a plant's
    // broker: a test's persistent subscriber then misses nothing.
    config << "persistence true\npersistence_location " << folder.string() << "/\n";
    config << "log_dest none\n";
    // Started as root, the broker would become the user "mosquitto", who may
    // not enter the test's folder.
    if (const passwd* user = getpwuid(geteuid())) {
        config << "user " << user->pw_name << "\n";
    }
    // mosquitto_passwd -b -c creates the password file with the one user. allow_anonymous false
    // then makes clients without credentials fail.
    if (listener.credentials) {
        const std::filesystem::path passwords = folder / "mosquitto.passwd";
        run("mosquitto_passwd -b -c " + quoted(passwords) + " '" + listener.credentials->first + "' '" +
            listener.credentials->second + "' 2>/dev/null");
        config << "allow_anonymous false\npassword_file " << passwords.string() << "\n";
    } else {
        config << "allow_anonymous true\n";
    }
    // Precondition: when caFile is set, certFile and keyFile must be set too, because they are
    // dereferenced unchecked.
    if (listener.caFile) {
        config << "cafile " << listener.caFile->string() << "\ncertfile " << listener.certFile->string()
               << "\nkeyfile " << listener.keyFile->string() << "\n";
    }
}

MqttBroker::~MqttBroker() {
    if (m_pid > 0) {
        // SIGKILL and waitpid make sure no broker outlives the object and no zombie is left.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool MqttBroker::start() {
    // argv points into words, which must stay alive until the spawn.
    std::vector<std::string> words{"mosquitto", "-c", m_config.string()};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Its complaints (about running as root, say) are for a test's reader.
    const std::string complaints = (m_config.parent_path() / "mosquitto.err").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, complaints.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // posix_spawnp searches PATH for mosquitto. On failure m_pid is set to -1, so stop and the
    // destructor leave it alone.
    const int spawned = posix_spawnp(&m_pid, "mosquitto", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        return false;
    }
    // The broker gets up to 100 tries 50 ms apart, about 5 s, to start listening.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (accepts(m_port)) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void MqttBroker::stop() {
    if (m_pid > 0) {
        // SIGTERM rather than SIGKILL lets the broker shut down in order and save its persistent
        // sessions for the next start.
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

RunningSptctl MqttBroker::subscribe(const std::string& topic, const std::vector<std::string>& extra) const {
    // QoS 1, and the format "%r %t %p" prints the retained flag, the topic and the payload, for
    // example "1 sptcomm/Boiler/online true".
    std::vector<std::string> words{"-h",  "127.0.0.1", "-p",      std::to_string(m_port), "-q", "1", "-t",
                                   topic, "-F",        "%r %t %p"};
    words.insert(words.end(), extra.begin(), extra.end());
    return RunningSptctl("mosquitto_sub", words);
}

MqttMessage messageOf(const std::string& line) {
    MqttMessage message;
    // Only the first two spaces split the line, so payloads may contain spaces. A line with fewer
    // than two spaces becomes a topic only, not retained and with an empty payload.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) {
        message.topic = line;
        return message;
    }
    message.retained = line.substr(0, first) == "1";
    message.topic = line.substr(first + 1, second - first - 1);
    message.payload = line.substr(second + 1);
    return message;
}

std::optional<MqttMessage> waitForMessage(RunningSptctl& subscriber, const std::string& topic,
                                          const std::string& part, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Each wait uses only the time left before the deadline. Non-matching lines are consumed and
    // lost to later waits, and the end of output returns nothing.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto line = subscriber.nextLine(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
        if (!line) {
            break;
        }
        MqttMessage message = messageOf(*line);
        if (message.topic == topic && message.payload.find(part) != std::string::npos) {
            return message;
        }
    }
    return std::nullopt;
}

bool waitForError(RunningSptctl& program, const std::string& part, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Each nextLine waits up to 100 ms, and any stdout line it returns is discarded.
    while (program.errors().find(part) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        program.nextLine(100ms);
    }
    return true;
}

bool makeTlsFiles(const std::filesystem::path& folder) {
    const std::string in = "cd " + quoted(folder) + " && ";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    return run(in + "openssl req -x509" + key +
               " -keyout ca.key -out ca.crt -subj /CN=SptCommTestCA -days 2" + " 2>/dev/null") &&
           run(in + "openssl req" + key +
               " -keyout server.key -out server.csr -subj /CN=localhost 2>/dev/null") &&
           run(in + "printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > server.ext && " +
               "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt" +
               " -days 2 -extfile server.ext 2>/dev/null") &&
           run(in + "chmod 644 server.key");
}

} // namespace cmdtest
