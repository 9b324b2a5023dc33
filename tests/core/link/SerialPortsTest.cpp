/*
 * Tests listSerialPorts against a fake /dev and /sys built in a temporary folder. FakeMachine
 * creates device nodes, by-id links, and USB or UART attributes under sysfs. Each test compares
 * the returned paths and descriptions with the order and filtering it expects.
 */
#include "core/link/SerialPorts.h"

#include "core/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using core::link::listSerialPorts;
using core::link::SERIAL_PORT_LIST_LIMIT;
using core::link::SerialPortInfo;

namespace fs = std::filesystem;

namespace {

// A stand-in for /dev and /sys in a temporary directory, laid out as udev and
// the kernel lay out the real ones.
class FakeMachine {
public:
    FakeMachine() {
        fs::create_directories(dev() / "serial" / "by-id");
        fs::create_directories(sys() / "class" / "tty");
    }

    fs::path dev() const { return root_.file("dev"); }
    fs::path sys() const { return root_.file("sys"); }

    // A node is a plain file holding one zero byte; only its name matters.
    void node(const std::string& name) const { std::ofstream(dev() / name).put('\0'); }

    void byId(const std::string& link, const std::string& target) const {
        // The target ../../name, taken relative to serial/by-id, resolves to dev/name, so a link
        // to a node never created dangles.
        fs::create_symlink(fs::path("../..") / target, dev() / "serial" / "by-id" / link);
    }

    // A USB device with one interface; the tty hangs below a port node of its
    // own (usb-serial) or below the interface itself (CDC ACM).
    void usbDevice(const std::string& tty, const std::string& busPath, bool portNode,
                   const std::string& manufacturer, const std::string& product,
                   const std::string& serial) const {
        // The USB strings sit on the device folder, and the tty's device link points either at the
        // interface folder or at a folder for the tty below it.
        const fs::path device = sys() / "devices" / "pci0000:00" / "usb1" / busPath;
        fs::path node = device / (busPath + ":1.0");
        if (portNode) {
            node /= tty;
        }
        fs::create_directories(node);
        write(device / "idVendor", "0403");
        write(device / "manufacturer", manufacturer);
        write(device / "product", product);
        write(device / "serial", serial);
        fs::create_directories(sys() / "class" / "tty" / tty);
        fs::create_symlink(fs::relative(node, sys() / "class" / "tty" / tty),
                           sys() / "class" / "tty" / tty / "device");
    }

    void uartType(const std::string& tty, const std::string& type) const {
        fs::create_directories(sys() / "class" / "tty" / tty);
        write(sys() / "class" / "tty" / tty / "type", type);
    }

private:
    // Each attribute ends in a newline, so matching "FTDI" and the like requires the lister to
    // trim it.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

    TempFolder root_;
};

std::vector<std::string> paths(const std::vector<SerialPortInfo>& ports) {
    std::vector<std::string> result;
    for (const auto& port : ports) {
        result.push_back(port.path);
    }
    return result;
}

} // namespace

TEST(SerialPorts, ByIdLinksComeFirstThenTheOtherNodesInNaturalOrder) {
    FakeMachine machine;
    // tty0, ttyUSBx and console are nodes the expected list leaves out, as it does ttyS1 and the
    // nodes behind by-id links.
    for (const char* name : {"ttyUSB1", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "ttyS2", "ttyS10",
                             "tty0", "ttyUSBx", "console"}) {
        machine.node(name);
    }
    machine.byId("usb-Prolific_USB-Serial_Controller-if00-port0", "ttyUSB10");
    machine.byId("usb-FTDI_FT232R_USB_UART_A10KX3-if00-port0", "ttyUSB1");
    machine.byId("usb-Gone_Adapter-if00-port0", "ttyUSB9"); // left behind by an unplugged adapter
    machine.usbDevice("ttyUSB1", "1-1", true, "FTDI", "FT232R USB UART", "A10KX3");
    machine.usbDevice("ttyACM0", "1-2", false, "Talvo", "RS-485 Bridge", "0042");
    machine.uartType("ttyS0", "4");
    machine.uartType("ttyS1", "0"); // no UART fitted

    const auto ports = listSerialPorts(machine.dev(), machine.sys());

    const std::string byId = (machine.dev() / "serial" / "by-id").string() + "/";
    const std::string dev = machine.dev().string() + "/";
    // Expected: by-id links in name order rather than creation order, the dangling link dropped,
    // ttyUSB1 and ttyUSB10 not repeated under /dev, ttyS1 with type 0 dropped, and the rest in
    // natural order so ttyS2 precedes ttyS10.
    EXPECT_EQ(paths(ports), (std::vector<std::string>{
                                byId + "usb-FTDI_FT232R_USB_UART_A10KX3-if00-port0",
                                byId + "usb-Prolific_USB-Serial_Controller-if00-port0",
                                dev + "ttyACM0",
                                dev + "ttyS0",
                                dev + "ttyS2",
                                dev + "ttyS10",
                                dev + "ttyUSB2",
                            }));
    ASSERT_EQ(ports.size(), 7u);
    // A by-id entry carries the node it resolves to and the USB strings found through that node's
    // sysfs device.
    EXPECT_EQ(ports[0].device, dev + "ttyUSB1");
    EXPECT_EQ(ports[0].manufacturer, "FTDI");
    EXPECT_EQ(ports[0].product, "FT232R USB UART");
    EXPECT_EQ(ports[0].serial, "A10KX3");
    EXPECT_EQ(ports[1].device, dev + "ttyUSB10");
    EXPECT_EQ(ports[1].product, ""); // nothing in sysfs about it
    EXPECT_EQ(ports[2].device, dev + "ttyACM0");
    EXPECT_EQ(ports[2].manufacturer, "Talvo");
    EXPECT_EQ(ports[2].serial, "0042");
    // ttyS0 has only a UART type, so its descriptions stay empty.
    EXPECT_EQ(ports[3].manufacturer, "");
}

TEST(SerialPorts, TheListStopsAtFiftyPorts) {
    FakeMachine machine;
    for (int i = 0; i < 60; ++i) {
        machine.node("ttyUSB" + std::to_string(i));
    }
    const auto ports = listSerialPorts(machine.dev(), machine.sys());
    ASSERT_EQ(ports.size(), SERIAL_PORT_LIST_LIMIT);
    EXPECT_EQ(ports.front().path, (machine.dev() / "ttyUSB0").string());
    // Only natural order makes ttyUSB49 the last of the 50 kept from 60 nodes.
    EXPECT_EQ(ports.back().path, (machine.dev() / "ttyUSB49").string());
}

TEST(SerialPorts, AMachineWithoutTheFoldersHasNoPorts) {
    // Missing folders yield an empty list rather than an error.
    EXPECT_TRUE(listSerialPorts("/nonexistent/dev", "/nonexistent/sys").empty());
}
