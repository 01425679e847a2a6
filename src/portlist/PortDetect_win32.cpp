// Port detection on Windows: the system side of WinPortSystem (Setup API and configuration
// manager bound by name at run time, the registry under HKEY_LOCAL_MACHINE, the print spooler)
// and the line of one port in the port list every program uses. Names and texts are asked for
// wide and kept as UTF-8 (a Hungarian system names its ports "Kommunikációs port (COM1)").
#include "portlist/PortDetect.h"
#include "portlist/WindowsPortSources.h"
#include "system/WideText.h"

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>

namespace lx40 {

namespace {

// The Ports setup class {4D36E978-E325-11CE-BFC1-08002BE10318}.
const GUID kPortsClass = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// setupapi.dll and cfgmgr32.dll, loaded by name at first use and released at program end; a
// missing library or function leaves its reference empty and disables only what needs it.
struct BoundDeviceSetup {
    // Members are initialised in declaration order, so both library handles must stay above the
    // function pointers: each Bind call below reads its handle.
    HMODULE setupapi = LoadLibraryA("setupapi.dll");
    HMODULE cfgmgr = LoadLibraryA("cfgmgr32.dll");

    // A library that did not load and a name it does not export both give null, so one pointer
    // test covers either case. The step through void* keeps the compiler from warning about a cast
    // between unrelated function types.
    template <class F> F Bind(HMODULE lib, const char* name) {
        return lib ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(lib, name)))
                   : nullptr;
    }

    // decltype takes only the signature from the Windows headers and does not evaluate its
    // operand, so the program gets no import entry for the function and still starts where it is
    // absent.
    decltype(&SetupDiClassGuidsFromNameW) classGuidsFromName =
        Bind<decltype(classGuidsFromName)>(setupapi, "SetupDiClassGuidsFromNameW");
    decltype(&SetupDiGetClassDevsW) getClassDevs =
        Bind<decltype(getClassDevs)>(setupapi, "SetupDiGetClassDevsW");
    decltype(&SetupDiDestroyDeviceInfoList) destroyList =
        Bind<decltype(destroyList)>(setupapi, "SetupDiDestroyDeviceInfoList");
    decltype(&SetupDiEnumDeviceInfo) enumDeviceInfo =
        Bind<decltype(enumDeviceInfo)>(setupapi, "SetupDiEnumDeviceInfo");
    decltype(&SetupDiEnumDeviceInterfaces) enumInterfaces =
        Bind<decltype(enumInterfaces)>(setupapi, "SetupDiEnumDeviceInterfaces");
    decltype(&SetupDiGetDeviceInterfaceDetailW) interfaceDetail =
        Bind<decltype(interfaceDetail)>(setupapi, "SetupDiGetDeviceInterfaceDetailW");
    decltype(&SetupDiGetDeviceInstanceIdW) instanceId =
        Bind<decltype(instanceId)>(setupapi, "SetupDiGetDeviceInstanceIdW");
    decltype(&SetupDiGetDeviceRegistryPropertyW) registryProperty =
        Bind<decltype(registryProperty)>(setupapi, "SetupDiGetDeviceRegistryPropertyW");
    decltype(&SetupDiOpenClassRegKeyExW) openClassKey =
        Bind<decltype(openClassKey)>(setupapi, "SetupDiOpenClassRegKeyExW");
    decltype(&SetupDiOpenDevRegKey) openDevKey =
        Bind<decltype(openDevKey)>(setupapi, "SetupDiOpenDevRegKey");

    decltype(&CM_Get_First_Log_Conf) firstLogConf =
        Bind<decltype(firstLogConf)>(cfgmgr, "CM_Get_First_Log_Conf");
    decltype(&CM_Free_Log_Conf_Handle) freeLogConf =
        Bind<decltype(freeLogConf)>(cfgmgr, "CM_Free_Log_Conf_Handle");
    decltype(&CM_Get_Next_Res_Des) nextResDes =
        Bind<decltype(nextResDes)>(cfgmgr, "CM_Get_Next_Res_Des");
    decltype(&CM_Free_Res_Des_Handle) freeResDes =
        Bind<decltype(freeResDes)>(cfgmgr, "CM_Free_Res_Des_Handle");
    decltype(&CM_Get_Res_Des_Data_Size) resDesDataSize =
        Bind<decltype(resDesDataSize)>(cfgmgr, "CM_Get_Res_Des_Data_Size");
    decltype(&CM_Get_Res_Des_Data) resDesData =
        Bind<decltype(resDesData)>(cfgmgr, "CM_Get_Res_Des_Data");

    // SetupPorts asks this once and then calls the pointers without further tests, so a function
    // it starts to use must also be listed here.
    bool HasSetupApi() const {
        return classGuidsFromName && getClassDevs && destroyList && enumDeviceInfo &&
               enumInterfaces && interfaceDetail && instanceId && registryProperty &&
               openClassKey && openDevKey;
    }
    // Kept apart from HasSetupApi so that a missing configuration manager costs only the
    // resources: DevNodeResources then returns an empty list and the ports are still found and
    // named.
    bool HasConfigManager() const {
        return firstLogConf && freeLogConf && nextResDes && freeResDes && resDesDataSize &&
               resDesData;
    }

    // A copy would release the same two library references a second time, hence no copying.
    // Declaring the copy constructor suppresses the implicit default one, which is why it is asked
    // for here.
    BoundDeviceSetup() = default;
    BoundDeviceSetup(const BoundDeviceSetup&) = delete;
    BoundDeviceSetup& operator=(const BoundDeviceSetup&) = delete;
    ~BoundDeviceSetup() {
        if (cfgmgr)
            FreeLibrary(cfgmgr);
        if (setupapi)
            FreeLibrary(setupapi);
    }
};

// The static is built on the first call, so a program that never detects ports does not load the
// libraries here. Its function pointers must not be called once static objects are being
// destroyed.
BoundDeviceSetup& Bound() {
    static BoundDeviceSetup bound;
    return bound;
}

// The allocated resources of a device node through the configuration manager.
std::vector<WinDevResource> DevNodeResources(BoundDeviceSetup& b, DEVINST devInst) {
    std::vector<WinDevResource> out;
    if (!b.HasConfigManager())
        return out;
    LOG_CONF conf = 0;
    // ALLOC_LOG_CONF selects the resources the device holds now, not those it could be given. A
    // device without such a configuration ends here with an empty list.
    if (b.firstLogConf(&conf, devInst, ALLOC_LOG_CONF) != CR_SUCCESS)
        return out;
    std::vector<char> data(100);
    RES_DES previous = 0;
    RES_DES rd = 0;
    RESOURCEID type = 0;
    // The walk starts from the configuration handle, which takes the place of a descriptor in the
    // first call; later calls continue from the descriptor returned before. ResType_All asks for
    // all kinds and has the kind found written to type.
    while (b.nextResDes(&rd, previous ? previous : static_cast<RES_DES>(conf), ResType_All, &type,
                        0) == CR_SUCCESS) {
        // The older handle can go only now, because the call above still needed it as its starting
        // point. Moving previous on before the size checks means that a continue below loses no
        // handle.
        if (previous)
            b.freeResDes(previous);
        previous = rd;
        ULONG size = 0;
        if (b.resDesDataSize(&size, rd, 0) != CR_SUCCESS || size == 0)
            continue;
        // The buffer only grows and may hold remains of a longer descriptor, so the checks below
        // compare size, the length of this one, and not data.size().
        if (size > data.size())
            data.resize(size);
        if (b.resDesData(rd, data.data(), size, 0) != CR_SUCCESS)
            continue;
        // Copying into a local structure avoids reading through a char buffer with the wrong type
        // or alignment. The end address is inclusive, such as 0x3F8 to 0x3FF, and ApplyDevResource
        // adds the one when it computes the length.
        if (type == ResType_IO && size >= sizeof(IO_DES)) {
            IO_DES io;
            std::memcpy(&io, data.data(), sizeof io);
            out.push_back({WinDevResource::Io, io.IOD_Alloc_Base, io.IOD_Alloc_End, 0});
        } else if (type == ResType_DMA && size >= sizeof(DMA_DES)) {
            DMA_DES dma;
            std::memcpy(&dma, data.data(), sizeof dma);
            out.push_back({WinDevResource::Dma, 0, 0, dma.DD_Alloc_Chan});
        } else if (type == ResType_IRQ && size >= sizeof(IRQ_DES_32)) {
            // The 32-bit and 64-bit forms differ only in the affinity mask that follows the
            // interrupt number, so the number is read correctly from either.
            IRQ_DES_32 irq;
            std::memcpy(&irq, data.data(), sizeof irq);
            out.push_back({WinDevResource::Irq, 0, 0, irq.IRQD_Alloc_Num});
        }
    }
    // The loop ends while still holding the last descriptor; if there was none, previous is still
    // 0 and only the configuration handle is released.
    if (previous)
        b.freeResDes(previous);
    b.freeLogConf(conf);
    return out;
}

// The live side of the interface that DetectWindowsPorts reads through. It keeps no data between
// calls: each method opens, reads and closes what it needs. In the two port lists nullopt means
// the source could not be asked, while an empty list means it had nothing to report.
class SystemPorts final : public WinPortSystem {
public:
    std::optional<std::vector<WinSetupPort>> SetupPorts() override {
        BoundDeviceSetup& b = Bound();
        if (!b.HasSetupApi())
            return std::nullopt;
        // DIGCF_PRESENT leaves out devices that are installed but not connected now. The class
        // also covers printer ports; AcceptPortName drops those later by their names.
        HDEVINFO set = b.getClassDevs(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
        if (set == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::vector<WinSetupPort> out;
        SP_DEVINFO_DATA info{};
        info.cbSize = sizeof info;
        // cbSize must be right before each call, so it is set again every round. A continue still
        // runs the increment, so a device that cannot be read is skipped without ending the list.
        for (DWORD i = 0; b.enumDeviceInfo(set, i, &info); ++i, info.cbSize = sizeof info) {
            wchar_t id[256];
            if (!b.instanceId(set, &info, id, 256, nullptr))
                continue;
            wchar_t name[256] = {};
            // Registry text need not end in a terminator. Offering 510 of the 512 bytes keeps the
            // last character free for one.
            constexpr DWORD kNameBytes = sizeof name - sizeof name[0];
            // The description is asked for only when the friendly name fails. When both fail the
            // name stays empty, and DetectBySetupApi shows the port name instead.
            if (!b.registryProperty(set, &info, SPDRP_FRIENDLYNAME, nullptr,
                                    reinterpret_cast<BYTE*>(name), kNameBytes, nullptr) &&
                !b.registryProperty(set, &info, SPDRP_DEVICEDESC, nullptr,
                                    reinterpret_cast<BYTE*>(name), kNameBytes, nullptr))
                name[0] = L'\0';
            name[255] = L'\0';
            // DIREG_DEV opens the device's hardware key, where PortName is stored. Failure is
            // INVALID_HANDLE_VALUE here, not null.
            HKEY key = b.openDevKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
            if (key == INVALID_HANDLE_VALUE)
                continue;
            wchar_t port[256] = {};
            DWORD type = 0;
            DWORD size = sizeof port - sizeof port[0];
            const LONG r = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                            reinterpret_cast<BYTE*>(port), &size);
            // Closed before the result is judged, so the skip below leaves no key open.
            RegCloseKey(key);
            if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
                continue;
            // size now holds the bytes stored. "COM3" with its terminator is 10 bytes and sets
            // port[5]; without one it is 8 bytes and sets port[4], which ends the text.
            port[std::min<DWORD>(size / sizeof port[0], 255)] = L'\0';
            out.push_back({Utf8FromUtf16(name), Utf8FromUtf16(port), DevNodeResources(b, info.DevInst)});
        }
        b.destroyList(set);
        return out;
    }

    // Asks twice, first for the size and then for the data. A value that grows between the calls
    // makes the second fail and gives nullopt. A value of a type not handled below still returns a
    // result, so a caller can test for mere existence.
    std::optional<WinRegValue> ReadValue(const std::string& key, const std::string& name) override {
        HKEY h = Open(key);
        if (!h)
            return std::nullopt;
        DWORD type = 0;
        DWORD size = 0;
        std::optional<WinRegValue> out;
        const std::wstring wideName = Utf16FromUtf8(name);
        if (RegQueryValueExW(h, wideName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::string bytes(size, '\0');
            if (RegQueryValueExW(h, wideName.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(bytes.data()), &size) == ERROR_SUCCESS) {
                bytes.resize(size);
                WinRegValue v;
                if (type == REG_SZ || type == REG_EXPAND_SZ) {
                    v.kind = WinRegValue::String;
                    // The division drops an odd last byte. The text is cut at its first null, and
                    // kept whole when it has none, because find then returns npos.
                    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
                    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
                    v.text = Utf8FromUtf16(text.substr(0, text.find(L'\0')));
                } else if (type == REG_DWORD && size == 4) {
                    v.kind = WinRegValue::Integer;
                    std::memcpy(&v.number, bytes.data(), 4);
                } else if (type == REG_BINARY || type == REG_RESOURCE_LIST ||
                           type == REG_FULL_RESOURCE_DESCRIPTOR) {
                    v.kind = WinRegValue::Binary;
                    v.bytes = std::move(bytes);
                }
                out = std::move(v);
            }
        }
        RegCloseKey(h);
        return out;
    }

    std::vector<std::string> ValueNames(const std::string& key) override {
        std::vector<std::string> out;
        HKEY h = Open(key);
        if (!h)
            return out;
        for (DWORD i = 0;; ++i) {
            // Value names have at most 16383 characters, so this length leaves room for the
            // terminator. size must be reset each round: the call overwrites it with the length
            // found, not counting the terminator.
            std::wstring name(16384, L'\0');
            DWORD size = static_cast<DWORD>(name.size());
            if (RegEnumValueW(h, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            out.push_back(Utf8FromUtf16(std::wstring_view(name.data(), size)));
        }
        RegCloseKey(h);
        return out;
    }

    std::vector<std::string> SubkeyNames(const std::string& key) override {
        std::vector<std::string> out;
        HKEY h = Open(key);
        if (!h)
            return out;
        for (DWORD i = 0;; ++i) {
            // A key name has at most 255 characters, so 256 always holds it with its terminator.
            wchar_t name[256];
            DWORD size = 256;
            if (RegEnumKeyExW(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            out.push_back(Utf8FromUtf16(std::wstring_view(name, size)));
        }
        RegCloseKey(h);
        return out;
    }

    bool KeyExists(const std::string& key) override {
        HKEY h = Open(key);
        if (h)
            RegCloseKey(h);
        return h != nullptr;
    }

    std::optional<std::vector<WinSpoolerPort>> SpoolerPorts() override {
        // Asked again with the size the spooler names when its list needs more room.
        std::vector<BYTE> buffer(5120);
        DWORD needed = 0;
        DWORD count = 0;
        if (!EnumPortsW(nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed,
                        &count)) {
            // A second try makes sense only when space was the problem. If the list grows again
            // before that call, the source counts as unavailable.
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size())
                return std::nullopt;
            buffer.resize(needed);
            if (!EnumPortsW(nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()),
                            &needed, &count))
                return std::nullopt;
        }
        std::vector<WinSpoolerPort> out;
        // The records point to strings inside the same buffer, so it must stay alive and unchanged
        // until the loop has converted them.
        const auto* records = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            out.push_back({records[i].pPortName ? Utf8FromUtf16(records[i].pPortName) : "",
                           records[i].pDescription ? Utf8FromUtf16(records[i].pDescription) : ""});
        }
        return out;
    }

    bool IsNtFamily() override {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // The top bit of the version is clear on the NT family and set on Windows 95, 98 and Me.
        // DetectWindowsPorts uses the answer to decide whether the spooler is always asked.
        return (GetVersion() & 0x80000000u) == 0;
#pragma GCC diagnostic pop
    }

private:
    // Takes a UTF-8 path below HKEY_LOCAL_MACHINE and opens it for reading only. The caller must
    // close a handle that is not null.
    static HKEY Open(const std::string& key) {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Utf16FromUtf8(key).c_str(), 0, KEY_READ, &h) !=
            ERROR_SUCCESS)
            return nullptr;
        return h;
    }
};

} // namespace

// The root directory and the aliases are left unnamed because they play no part on Windows; a
// caller that passes them gets the same result as one that does not.
bool DetectPorts(TDetectedPortTable& table, int highest, const std::string&, const PortAliases*) {
    SystemPorts system;
    return DetectWindowsPorts(table, highest, system);
}

} // namespace lx40
