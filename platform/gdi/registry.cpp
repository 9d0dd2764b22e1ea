// The handle registries of the drawing layer (objects and DCs), the stock objects, CGdiObject and
// the handle calls on objects (DeleteObject, GetObject, GetObjectType, GetStockObject).
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/gdi_internal.h"

namespace qelgdi {
namespace {

// Handles are (serial << 4) | kind: never reused, so a deleted object's handle stays refused.
std::atomic<uintptr_t> g_serial{0x1000};

// The kind must fit in the low four bits. The first serial, 0x1000, with kind k gives 0x10000 | k.
// Relaxed ordering is enough, since the counter has to hand out distinct numbers and orders no
// other memory.
HGDIOBJ NewHandle(Kind kind) {
  uintptr_t serial = g_serial.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<HGDIOBJ>((serial << 4) | uintptr_t(kind));
}

// data is shared, so a caller that looked it up keeps it after the entry is gone. owner is a plain
// pointer to a wrapper that lives elsewhere; temp is a wrapper the registry makes and owns itself,
// for handles asked about while no owner is set.
struct ObjEntry {
  std::shared_ptr<ObjData> data;
  CGdiObject* owner = nullptr;
  std::unique_ptr<CGdiObject> temp;
};

struct DcEntry {
  std::shared_ptr<DcImpl> impl;
  CDC* owner = nullptr;
  std::unique_ptr<CDC> temp;
};

// Guards both maps and the selected and orphan fields of the objects. It is not recursive, so code
// that holds it must not call a function here that takes it, nor destroy a wrapper that still has
// a handle: its destructor goes through OwnerGone.
std::mutex g_mutex;
// Allocated once and not freed, so wrappers destroyed during program exit can still reach the map.
std::unordered_map<uintptr_t, ObjEntry>& Objects() {
  static auto* m = new std::unordered_map<uintptr_t, ObjEntry>;
  return *m;
}
std::unordered_map<uintptr_t, DcEntry>& Dcs() {
  static auto* m = new std::unordered_map<uintptr_t, DcEntry>;
  return *m;
}

uintptr_t Key(const void* h) { return reinterpret_cast<uintptr_t>(h); }

// Temporary wrappers hold the handle without owning it: clear it before they go.
void DropTemp(std::unique_ptr<CGdiObject> temp) {
  if (temp) temp->m_hObject = nullptr;
}

// Kinds without a wrapper class give null, which WrapperOf passes on to its caller.
CGdiObject* NewWrapper(Kind kind) {
  switch (kind) {
    case Kind::Pen: return new CPen;
    case Kind::Brush: return new CBrush;
    case Kind::Font: return new CFont;
    case Kind::Bitmap: return new CBitmap;
    case Kind::Region: return new CRgn;
    default: return nullptr;
  }
}

// Removes an entry; the caller holds the lock and destroys the returned entry after unlocking.
ObjEntry TakeEntry(uintptr_t key) {
  ObjEntry out;
  auto& m = Objects();
  auto it = m.find(key);
  if (it == m.end()) return out;
  out = std::move(it->second);
  m.erase(it);
  return out;
}

}  // namespace

uint64_t NextObjectSerial() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// The handle is stored in the data before the entry is published, because ReleaseSelected finds
// the entry again through d->handle.
HGDIOBJ RegisterObject(std::shared_ptr<ObjData> data) {
  if (!data) return nullptr;
  HGDIOBJ h = NewHandle(data->kind);
  data->handle = h;
  std::lock_guard<std::mutex> lock(g_mutex);
  Objects()[Key(h)].data = std::move(data);
  return h;
}

// The returned pointer keeps the data alive even if another thread deletes the handle straight
// after the lock is dropped.
std::shared_ptr<ObjData> LookupObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Objects();
  auto it = m.find(Key(handle));
  return it == m.end() ? nullptr : it->second.data;
}

// Kind::None accepts an object of any kind. An owner wins over the temporary wrapper. The
// temporary is made once and kept in the entry, so repeated calls give the same pointer, which
// lasts until the entry is removed.
CGdiObject* WrapperOf(HGDIOBJ handle, Kind kind) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Objects();
  auto it = m.find(Key(handle));
  if (it == m.end()) return nullptr;
  ObjEntry& e = it->second;
  if (kind != Kind::None && e.data->kind != kind) return nullptr;
  if (e.owner) return e.owner;
  if (!e.temp) {
    e.temp.reset(NewWrapper(e.data->kind));
    if (!e.temp) return nullptr;
    e.temp->m_hObject = handle;
  }
  return e.temp.get();
}

// Replaces whatever owner is recorded, without the check for a different owner that AttachOwner
// makes.
void SetOwner(HGDIOBJ handle, CGdiObject* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Objects();
  auto it = m.find(Key(handle));
  if (it != m.end()) it->second.owner = owner;
}

// Attaching the same owner twice succeeds; a second, different owner is refused. For a stock
// object it succeeds without recording anything, so several wrappers can hold the same stock
// handle.
static BOOL AttachOwner(HGDIOBJ handle, CGdiObject* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Objects();
  auto it = m.find(Key(handle));
  if (it == m.end() || (it->second.owner && it->second.owner != owner)) return FALSE;
  if (it->second.data->stock) return TRUE;   // stock objects have no owner
  it->second.owner = owner;
  return TRUE;
}

// The owner comparison keeps a wrapper that is not the recorded owner, such as one on a stock
// handle, from clearing someone else's link.
static void DetachOwner(HGDIOBJ handle, CGdiObject* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Objects();
  auto it = m.find(Key(handle));
  if (it != m.end() && it->second.owner == owner) it->second.owner = nullptr;
}

// The caller holds g_mutex. A stock object reports success and stays. A selected object stays and
// reports FALSE; with ownerGone it also becomes an orphan, to be removed by the last
// ReleaseSelected. Otherwise the entry moves to *taken, which the caller must let go of after
// unlocking.
static BOOL DeleteLocked(uintptr_t key, bool ownerGone, ObjEntry* taken) {
  auto& m = Objects();
  auto it = m.find(key);
  if (it == m.end()) return FALSE;
  ObjData& d = *it->second.data;
  if (d.stock) return TRUE;
  if (d.selected > 0) {
    if (ownerGone) { it->second.owner = nullptr; d.orphan = true; }
    return FALSE;
  }
  *taken = TakeEntry(key);
  return TRUE;
}

void OwnerGone(HGDIOBJ handle, CGdiObject* owner) {
  ObjEntry taken;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& m = Objects();
    auto it = m.find(Key(handle));
    // Wrappers on stock handles stop here, as does one whose handle was already deleted by a
    // handle call.
    if (it == m.end() || it->second.owner != owner) return;
    DeleteLocked(Key(handle), true, &taken);
  }
  DropTemp(std::move(taken.temp));
}

// Passes ownerGone as false, so a selected object keeps its owner and is not marked for later
// removal. After a successful delete, a wrapper may still hold the old handle; since handles are
// not reused, its destructor just finds no entry.
BOOL DeleteHandle(HGDIOBJ handle) {
  if (!handle) return FALSE;
  ObjEntry taken;
  BOOL ok;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ok = DeleteLocked(Key(handle), false, &taken);
  }
  DropTemp(std::move(taken.temp));
  return ok;
}

// Each counted call needs a matching ReleaseSelected. Stock objects are left uncounted in both, as
// they are not deleted.
void AddSelected(ObjData* d) {
  if (!d || d->stock) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  ++d->selected;
}

void ReleaseSelected(ObjData* d) {
  if (!d || d->stock) return;
  ObjEntry taken;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // An object selected twice whose wrapper has gone is an orphan with a count of 2: the first
    // release leaves 1 and keeps it, the second reaches 0 and takes the entry. The data may then
    // die with taken, so d must not be used afterwards unless the caller holds a reference of its
    // own.
    if (--d->selected == 0 && d->orphan) taken = TakeEntry(Key(d->handle));
  }
  DropTemp(std::move(taken.temp));
}

// ---- Stock objects.
namespace {

void SetFace(LOGFONTA& lf, const char* face) {
  // strncpy writes no terminator when the name fills the count, so the last byte is set by hand.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

// MakeStock passes only the font indexes, so the default branch stands for DEFAULT_GUI_FONT alone.
LOGFONTA StockFont(int index) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfWeight = FW_NORMAL;
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      lf.lfHeight = 16; lf.lfWeight = FW_BOLD; SetFace(lf, "System"); break;
    case SYSTEM_FIXED_FONT:
    case OEM_FIXED_FONT:
      lf.lfHeight = 16; lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; SetFace(lf, "Fixedsys"); break;
    case ANSI_FIXED_FONT:
      lf.lfHeight = -13; lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; SetFace(lf, "Courier"); break;
    case ANSI_VAR_FONT:
      lf.lfHeight = -12; lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS; SetFace(lf, "Arial"); break;
    default:   // DEFAULT_GUI_FONT: the traditional-Chinese system's dialog face, 新細明體
      lf.lfHeight = -12; SetFace(lf, "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"); break;
  }
  return lf;
}

std::shared_ptr<ObjData> MakeStock(int index) {
  std::shared_ptr<ObjData> d;
  LOGBRUSH lb{BS_SOLID, 0, 0};
  switch (index) {
    case WHITE_BRUSH: lb.lbColor = RGB(255, 255, 255); d = MakeBrush(lb); break;
    case LTGRAY_BRUSH: lb.lbColor = RGB(192, 192, 192); d = MakeBrush(lb); break;
    case GRAY_BRUSH: lb.lbColor = RGB(128, 128, 128); d = MakeBrush(lb); break;
    case DKGRAY_BRUSH: lb.lbColor = RGB(64, 64, 64); d = MakeBrush(lb); break;
    case BLACK_BRUSH: lb.lbColor = RGB(0, 0, 0); d = MakeBrush(lb); break;
    case NULL_BRUSH: lb.lbStyle = BS_NULL; d = MakeBrush(lb); break;
    case WHITE_PEN: d = MakePen(PS_SOLID, 0, RGB(255, 255, 255)); break;
    case BLACK_PEN: d = MakePen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case NULL_PEN: d = MakePen(PS_NULL, 0, 0); break;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case ANSI_VAR_FONT: case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: case SYSTEM_FIXED_FONT: case DEFAULT_GUI_FONT:
      d = MakeFont(StockFont(index)); break;
    case kStockDefaultBitmap: d = MakeBitmap(1, 1, true); break;
    default: return nullptr;   // palettes and the DC pen/brush are not offered
  }
  // Must be set before registering: from then on the handle can be found, and DeleteLocked and
  // AddSelected rely on the flag. The table and the registry share this one data object.
  d->stock = true;
  RegisterObject(d);
  return d;
}

}  // namespace

// The first call builds the whole table; later calls read it without a lock because it no longer
// changes. Building registers objects, which takes g_mutex, so do not call this with that lock
// held. Indexes that are not offered stay null in the table and answer like those out of range.
std::shared_ptr<ObjData> Stock(int index) {
  static std::shared_ptr<ObjData> table[kStockDefaultBitmap + 1];
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i <= kStockDefaultBitmap; ++i) table[i] = MakeStock(i);
  });
  if (index < 0 || index > kStockDefaultBitmap) return nullptr;
  return table[index];
}

// ---- DC registry.
HDC RegisterDc(std::shared_ptr<DcImpl> impl, CDC* owner) {
  // DC handles draw on the same serials as objects and differ in the kind bits, so the two cannot
  // collide even though they live in separate maps.
  HDC h = reinterpret_cast<HDC>(NewHandle(Kind::Dc));
  impl->handle = h;
  std::lock_guard<std::mutex> lock(g_mutex);
  DcEntry& e = Dcs()[Key(h)];
  e.impl = std::move(impl);
  e.owner = owner;
  return h;
}

std::shared_ptr<DcImpl> LookupDc(HDC dc) {
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Dcs();
  auto it = m.find(Key(dc));
  return it == m.end() ? nullptr : it->second.impl;
}

// Works like WrapperOf, but the temporary is bound to the implementation as well as to the handle.
CDC* DcWrapperOf(HDC dc) {
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Dcs();
  auto it = m.find(Key(dc));
  if (it == m.end()) return nullptr;
  DcEntry& e = it->second;
  if (e.owner) return e.owner;
  if (!e.temp) {
    e.temp.reset(new CDC);
    DcImpl::Bind(e.temp.get(), dc, e.impl);
  }
  return e.temp.get();
}

void SetDcOwner(HDC dc, CDC* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Dcs();
  auto it = m.find(Key(dc));
  if (it != m.end()) it->second.owner = owner;
}

// Called once the entry has left the map and the lock is released. The deleted mark comes first,
// because callers of LookupDc may still hold the implementation and can tell from it that the DC
// is gone.
static void DestroyDcEntry(DcEntry e) {
  if (e.impl) {
    e.impl->deleted = true;
    e.impl->EndPainter();
    e.impl->ReleaseAll();
  }
  if (e.temp) {
    DcImpl::Bind(e.temp.get(), nullptr, nullptr);
    e.temp.reset();
  }
}

// Finding and erasing happen under one lock, so of two simultaneous calls one gets the entry and
// the other returns FALSE. The DC goes whether or not it has an owner.
BOOL RemoveDc(HDC dc) {
  if (!dc) return FALSE;
  DcEntry taken;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& m = Dcs();
    auto it = m.find(Key(dc));
    if (it == m.end()) return FALSE;
    taken = std::move(it->second);
    m.erase(it);
  }
  DestroyDcEntry(std::move(taken));
  return TRUE;
}

void DcOwnerGone(HDC dc, CDC* owner) {
  DcEntry taken;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& m = Dcs();
    auto it = m.find(Key(dc));
    // A wrapper that was detached, or replaced as owner, leaves the DC alone.
    if (it == m.end() || it->second.owner != owner) return;
    taken = std::move(it->second);
    m.erase(it);
  }
  DestroyDcEntry(std::move(taken));
}

// On failure *impl is left untouched. On success the caller gets a shared reference to the
// implementation along with ownership.
BOOL AttachDcOwner(HDC dc, CDC* owner, std::shared_ptr<DcImpl>* impl) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Dcs();
  auto it = m.find(Key(dc));
  if (it == m.end() || (it->second.owner && it->second.owner != owner)) return FALSE;
  it->second.owner = owner;
  *impl = it->second.impl;
  return TRUE;
}

void DetachDcOwner(HDC dc, CDC* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& m = Dcs();
  auto it = m.find(Key(dc));
  if (it != m.end() && it->second.owner == owner) it->second.owner = nullptr;
}

// With a null out it returns the full record size, whatever size says. Otherwise it copies at most
// size bytes and returns how many: a size of 4 for a LOGPEN copies and returns 4.
int GetObjectRecord(const ObjData& d, int size, void* out) {
  auto copy = [&](const void* rec, int n) {
    if (!out) return n;
    if (size < n) n = size;
    // A negative size would turn into a huge count in memcpy.
    if (n <= 0) return 0;
    std::memcpy(out, rec, n);
    return n;
  };
  switch (d.kind) {
    case Kind::Pen: {
      auto& p = static_cast<const PenData&>(d);
      // An extended pen answers with the larger EXTLOGPEN, so callers should ask for the size
      // before they supply a buffer.
      if (p.extended) {
        EXTLOGPEN e{};
        e.elpPenStyle = p.extStyle; e.elpWidth = p.width; e.elpBrushStyle = BS_SOLID;
        e.elpColor = p.lp.lopnColor;
        return copy(&e, sizeof(e));
      }
      return copy(&p.lp, sizeof(LOGPEN));
    }
    case Kind::Brush: return copy(&static_cast<const BrushData&>(d).lb, sizeof(LOGBRUSH));
    case Kind::Font: return copy(&static_cast<const FontData&>(d).lf, sizeof(LOGFONTA));
    case Kind::Bitmap: {
      auto& b = static_cast<const BitmapData&>(d);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b.image.width();
      bm.bmHeight = b.image.height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = b.mono ? 1 : 32;
      // Mono rows are padded to 16 bits: a width of 16 gives 31 / 16 = 1 word, 2 bytes, and a
      // width of 17 gives 2 words, 4 bytes. At 32 bits a width of 17 gives 68 bytes.
      bm.bmWidthBytes = b.mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
      bm.bmBits = nullptr;
      return copy(&bm, sizeof(bm));
    }
    default: return 0;
  }
}

}  // namespace qelgdi

using namespace qelgdi;

// ---- CGdiObject.
CGdiObject::~CGdiObject() {
  // If the object is still selected somewhere, its data outlives the wrapper until the last
  // release.
  if (m_hObject) OwnerGone(m_hObject, this);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
HGDIOBJ CGdiObject::GetSafeHandle() const {
  const volatile void* self = this;
  return self ? m_hObject : nullptr;
}
#pragma GCC diagnostic pop

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return WrapperOf(handle, Kind::None); }

// Refuses when this wrapper already holds a handle. The member is set after the registry accepts,
// so a failed call leaves the wrapper empty.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (m_hObject || !handle) return FALSE;
  if (!AttachOwner(handle, this)) return FALSE;
  m_hObject = handle;
  return TRUE;
}

// The object stays registered without an owner; deleting it is now up to whoever takes the handle.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) DetachOwner(h, this);
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = m_hObject;
  // Cleared at once, so the wrapper ends up empty even when the result is FALSE.
  m_hObject = nullptr;
  ObjEntry taken;
  BOOL ok;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& m = Objects();
    auto it = m.find(Key(h));
    if (it == m.end()) return FALSE;
    if (it->second.owner == this) it->second.owner = nullptr;
    // Unlike DeleteHandle this passes ownerGone, so a selected object returns FALSE now and is
    // removed at its last release.
    ok = DeleteLocked(Key(h), true, &taken);
  }
  // If this wrapper is the registry's own temporary, it is destroyed here, so only locals may be
  // used after this line.
  DropTemp(std::move(taken.temp));
  return ok;
}

BOOL CGdiObject::CreateStockObject(int index) {
  if (m_hObject) return FALSE;
  std::shared_ptr<ObjData> d = Stock(index);
  if (!d) return FALSE;
  // No owner is recorded, so the destructor leaves the stock object in place.
  m_hObject = d->handle;
  return TRUE;
}

int CGdiObject::GetObject(int size, LPVOID out) const { return ::GetObjectA(m_hObject, size, out); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// ---- Handle calls on objects.
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  std::shared_ptr<ObjData> d = Stock(index);
  return d ? d->handle : nullptr;
}

BOOL DeleteObject(HGDIOBJ obj) { return DeleteHandle(obj); }

DWORD GetObjectType(HGDIOBJ obj) {
  // DCs are kept in the other map, so LookupObject would not find them.
  if (KindOfHandle(obj) == Kind::Dc) {
    std::shared_ptr<DcImpl> dc = LookupDc(reinterpret_cast<HDC>(obj));
    return dc ? (dc->memory ? OBJ_MEMDC : OBJ_DC) : 0;
  }
  std::shared_ptr<ObjData> d = LookupObject(obj);
  if (!d) return 0;
  switch (d->kind) {
    case Kind::Pen: return static_cast<PenData&>(*d).extended ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    default: return 0;
  }
}

// Unknown handles and DC handles both give 0.
int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
  std::shared_ptr<ObjData> d = LookupObject(obj);
  return d ? GetObjectRecord(*d, size, out) : 0;
}
