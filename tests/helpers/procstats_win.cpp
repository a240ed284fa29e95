// Reads the running Brinewick's resource figures from the outside, as a monitor would:
//   procstats   one line: pid <n> handles <n> gdi <n> user <n> workingset <bytes>
//               private <bytes> frames <n> from <how handles>,<how gdi>,<how user>
//   procstats READS GAP_MS
//               the figures READS times, GAP_MS apart: each figure is the least of its
//               reads (what the program holds between frames: a present in flight can hold
//               memory of its own for a moment), followed by
//               "peak handles <n> gdi <n> user <n> workingset <bytes>", the largest reads
// frames is the number of frames the program has drawn so far (its "Brinewick.FrameCount"
// message); a figure that cannot be read is -1. Exit 1 when no instance runs.
//
// Where the documented calls give nothing (Wine answers GetGuiResources and a foreign
// GetProcessHandleCount with 0), the figures are counted another way: handles from the
// system's handle list, GDI objects from the process's GDI handle table (the one its PEB
// points at), USER objects as the windows the process owns.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The handle list of NtQuerySystemInformation class 16, as the system lays it out.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    void* object;
    ULONG access;
};
struct HandleList {
    ULONG count;
    HandleEntry entries[1];
};
// One row of the GDI handle table (24 bytes on x64).
struct GdiEntry {
    unsigned long long object;
    USHORT ownerPid;
    USHORT count;
    USHORT unique;
    BYTE type;
    BYTE flags;
    unsigned long long user;
};
static_assert(sizeof(GdiEntry) == 24);
constexpr size_t kGdiTableRows = 0x10000;
constexpr size_t kPebGdiTableOffset = 0xF8;  // PEB.GdiSharedHandleTable on x64

struct BasicInfo {
    LONG exitStatus;
    void* peb;
    ULONG_PTR affinity;
    LONG basePriority;
    ULONG_PTR pid;
    ULONG_PTR parentPid;
};

using QuerySystem = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
using QueryProcess = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);

template <class Fn>
Fn Ntdll(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

long long HandlesFromSystemList(DWORD pid) {
    auto query = Ntdll<QuerySystem>("NtQuerySystemInformation");
    if (!query) return -1;
    std::vector<unsigned char> buf(1 << 20);
    for (int tries = 0; tries < 8; ++tries) {
        ULONG need = 0;
        const LONG st = query(16, buf.data(), static_cast<ULONG>(buf.size()), &need);
        if (st == 0) {
            const auto* list = reinterpret_cast<const HandleList*>(buf.data());
            long long n = 0;
            for (ULONG i = 0; i < list->count; ++i) n += list->entries[i].ownerPid == pid;
            return n;
        }
        if (st != static_cast<LONG>(0xC0000004)) return -1;  // anything but "too small"
        buf.resize(std::max<size_t>(buf.size() * 2, need + 4096));
    }
    return -1;
}

long long GdiFromTable(HANDLE p, DWORD pid) {
    auto query = Ntdll<QueryProcess>("NtQueryInformationProcess");
    BasicInfo bi{};
    if (!query || query(p, 0, &bi, sizeof(bi), nullptr) != 0 || !bi.peb) return -1;
    void* table = nullptr;
    SIZE_T got = 0;
    if (!ReadProcessMemory(p, static_cast<char*>(bi.peb) + kPebGdiTableOffset, &table, sizeof(table), &got) ||
        !table)
        return -1;
    std::vector<GdiEntry> rows(kGdiTableRows);
    if (!ReadProcessMemory(p, table, rows.data(), rows.size() * sizeof(GdiEntry), &got)) return -1;
    long long n = 0;
    for (size_t i = 0; i < got / sizeof(GdiEntry); ++i)
        n += rows[i].type != 0 && (rows[i].ownerPid == 0 || rows[i].ownerPid == (pid & 0xFFFF));
    return n;
}

struct WindowCount {
    DWORD pid;
    long long n;
};

BOOL CALLBACK CountChild(HWND w, LPARAM l) {
    auto* c = reinterpret_cast<WindowCount*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    c->n += owner == c->pid;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND w, LPARAM l) {
    CountChild(w, l);
    EnumChildWindows(w, CountChild, l);
    return TRUE;
}

long long WindowsOf(DWORD pid) {
    WindowCount c{pid, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
        CountTop(w, reinterpret_cast<LPARAM>(&c));
    return c.n;
}

long long FrameCount(HWND w) {
    const UINT id = RegisterWindowMessageW(L"Brinewick.FrameCount");
    DWORD_PTR answer = 0;
    if (!id || !SendMessageTimeoutW(w, id, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -1;
    return static_cast<long long>(answer);
}

struct Figures {
    long long handles = -1, gdi = -1, user = -1, workingSet = -1, privateBytes = -1;
    const char* how[3] = {"count", "gui", "gui"};
};

Figures Read(HANDLE p, DWORD pid) {
    Figures f;
    DWORD n = 0;
    if (GetProcessHandleCount(p, &n) && n > 0) f.handles = n;
    if (f.handles <= 0) {
        f.handles = HandlesFromSystemList(pid);
        f.how[0] = "list";
    }
    // A process with a window always holds some GDI and USER objects: 0 means the
    // call is not there.
    f.gdi = GetGuiResources(p, GR_GDIOBJECTS);
    if (f.gdi <= 0) {
        f.gdi = GdiFromTable(p, pid);
        f.how[1] = "table";
    }
    f.user = GetGuiResources(p, GR_USEROBJECTS);
    if (f.user <= 0) {
        f.user = WindowsOf(pid);
        f.how[2] = "windows";
    }
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(p, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc))) {
        f.workingSet = static_cast<long long>(pmc.WorkingSetSize);
        f.privateBytes = pmc.PrivateUsage > 0 ? static_cast<long long>(pmc.PrivateUsage) : -1;
    }
    return f;
}

// -1 (unreadable) only when every read was.
long long Least(long long a, long long b) {
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int reads = 1, gapMs = 0;
    if (argc == 3) {
        reads = _wtoi(argv[1]);
        gapMs = _wtoi(argv[2]);
        if (reads < 1 || reads > 100 || gapMs < 0 || gapMs > 10000) {
            std::fprintf(stderr, "usage: procstats [READS(1-100) GAP_MS(0-10000)]\n");
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: procstats [READS GAP_MS]\n");
        return 2;
    }
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    Figures least, peak;
    if (p) {
        for (int i = 0; i < reads; ++i) {
            if (i > 0) Sleep(static_cast<DWORD>(gapMs));
            const Figures f = Read(p, pid);
            if (i == 0) {
                least = peak = f;
                continue;
            }
            least.handles = Least(least.handles, f.handles);
            least.gdi = Least(least.gdi, f.gdi);
            least.user = Least(least.user, f.user);
            least.workingSet = Least(least.workingSet, f.workingSet);
            least.privateBytes = Least(least.privateBytes, f.privateBytes);
            peak.handles = std::max(peak.handles, f.handles);
            peak.gdi = std::max(peak.gdi, f.gdi);
            peak.user = std::max(peak.user, f.user);
            peak.workingSet = std::max(peak.workingSet, f.workingSet);
        }
        CloseHandle(p);
    }
    std::printf(
        "pid %lu handles %lld gdi %lld user %lld workingset %lld private %lld frames %lld from "
        "%s,%s,%s",
        static_cast<unsigned long>(pid), least.handles, least.gdi, least.user, least.workingSet,
        least.privateBytes, FrameCount(w), least.how[0], least.how[1], least.how[2]);
    if (reads > 1)
        std::printf(" peak handles %lld gdi %lld user %lld workingset %lld", peak.handles, peak.gdi,
                    peak.user, peak.workingSet);
    std::printf("\n");
    return 0;
}
