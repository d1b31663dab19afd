// A class's record written from its own list (the description its registry gives) with every field
// holding a value other than the one a new object holds, and any record split back into its named
// fields by the same descriptions: so that what an object keeps of a record can be compared with
// the record field by field. Platform-free: it needs the descriptions alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/ds_record.h"
#include "core/data/ds_stream.h"

// One field of a record, or one value of a field that holds a run of them, as its bytes.
struct VQ_RecordField {
  std::string path;         // "DS_FogConstructor/DS_BaseSpriteProp/DS_ViewObjCtrl/rectangle[2]"
  std::string recordClass;  // the class whose list names it: "DS_ViewObjCtrl"
  std::string name;         // "rectangle"
  int element = -1;         // its place in the run; -1 for a field of one value
  std::string type;         // the type of the value: "int"
  std::vector<uint8_t> bytes;
};

// The records a class lists (its registry's description), by class name; empty for a class that
// no registry holds.
using VQ_DescribeClass = std::function<DS_DeclaredRecords(const std::string& className)>;

// Fields whose value is a count of the bytes that follow it (a resource entry's embedded data):
// their type says "uint", and the bytes come with the count.
inline bool VQ_CountsBytes(const std::string& recordClass, const std::string& name) {
  return recordClass == "DS_3D_in_2D_array_Constructor" && (name == "meshBytes" || name == "pictureBytes");
}

// The name under which a string field's varied value is made: its own, or for a field that
// stores the same member as another (the falling objects' title is the object name of the base
// part, stored twice), the other's, so that both hold one value.
inline std::string VQ_StringValueName(const std::string& recordClass, const std::string& name) {
  if (recordClass == "DS_3D_in_2D_array_Constructor" && name == "title") return "name";
  return name;
}

namespace vq_varied {

// "float[4]" -> ("float", 4); "uint" -> ("uint", 0).
inline std::pair<std::string, size_t> SplitType(const std::string& type) {
  const size_t open = type.find('[');
  if (open == std::string::npos) return {type, 0};
  return {type.substr(0, open), static_cast<size_t>(std::strtoul(type.c_str() + open + 1, nullptr, 10))};
}

// The numbers of a default's JSON text: "0.5" -> {0.5}, "[0, 1, 0, 1]" -> {0, 1, 0, 1}.
inline std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  const char* p = text.c_str();
  while (*p) {
    char* end = const_cast<char*>(p);
    const double number = (*p >= '0' && *p <= '9') || *p == '-' ? std::strtod(p, &end) : 0.0;
    if (end == p) {
      ++p;  // not a number here (a GUID's dash, a letter)
      continue;
    }
    numbers.push_back(number);
    p = end;
  }
  return numbers;
}

inline const DS_DeclaredRecord& RecordOf(const DS_DeclaredRecords& records, const std::string& key) {
  const auto found = records.find(key);
  if (found == records.end()) throw std::logic_error("no description of " + key);
  return found->second;
}

}  // namespace vq_varied

// Writes a class's record in its current version, every field of it and of its nested parts given
// a value that is not the default: numbers the default plus a step that grows from value to value
// (1 for whole numbers, 0.125 for floats, so that fractions of a picture whose sides are multiples
// of 8 stay whole pixels), the other truth value, "varied <field name>" for strings, links to a
// library of the writer's own, a GUID of its own; a layer field holds the varied record of `layerClass`, an object list those of the
// classes `objectLists` names for it.
class VQ_VariedRecordWriter {
 public:
  VQ_VariedRecordWriter(VQ_DescribeClass describe, std::string layerClass,
                        std::map<std::string, std::vector<std::string>> objectLists)
      : m_Describe(std::move(describe)), m_LayerClass(std::move(layerClass)), m_ObjectLists(std::move(objectLists)) {}

  // Throws std::logic_error for a record it cannot vary (an unknown type, a step in the current
  // version, a class without a description).
  std::vector<uint8_t> Write(const std::string& className) {
    DS_IOF_ByteWriter out;
    WriteClass(className, out);
    return out.TakeBytes();
  }

 private:
  void WriteClass(const std::string& className, DS_IOF_ByteWriter& out) {
    const DS_DeclaredRecords records = m_Describe(className);
    const DS_DeclaredRecord& record = vq_varied::RecordOf(records, className);
    DS_WriteHeader(out, DsFromUtf8(className), record.version);
    WriteFields(records, className, out);
  }

  void WriteFields(const DS_DeclaredRecords& records, const std::string& key, DS_IOF_ByteWriter& out) {
    const DS_DeclaredRecord& record = vq_varied::RecordOf(records, key);
    for (const DS_DeclaredField& field : record.fields) {
      if (!field.versions.Holds(record.version)) continue;
      if (!field.step.empty()) throw std::logic_error(key + ": a step in the current version: " + field.step);
      if (!field.nestedClass.empty()) {
        DS_WriteHeader(out, DsFromUtf8(field.nestedClass), vq_varied::RecordOf(records, field.nestedKey).version);
        WriteFields(records, field.nestedKey, out);
      } else if (VQ_CountsBytes(record.className, field.name)) {
        const uint32_t count = 3 + static_cast<uint32_t>(m_Next++);
        out.WriteUInt(count);
        for (uint32_t i = 0; i < count; ++i) out.WriteByte(static_cast<uint8_t>(0xA0 + i));
      } else {
        WriteField(record.className, field, out);
      }
    }
  }

  void WriteField(const std::string& recordClass, const DS_DeclaredField& field, DS_IOF_ByteWriter& out) {
    const auto [type, count] = vq_varied::SplitType(field.type);
    std::vector<double> defaults = vq_varied::Numbers(field.value);
    defaults.resize(count == 0 ? 1 : count, 0.0);
    for (double value : defaults) WriteValue(recordClass, field.name, type, value, field.value, out);
  }

  void WriteValue(const std::string& recordClass, const std::string& name, const std::string& type,
                  double byDefault, const std::string& text, DS_IOF_ByteWriter& out) {
    const std::string where = recordClass + "." + name;
    const int k = ++m_Next;
    if (type == "float") {
      out.WriteFloat(static_cast<float>(byDefault + 0.125 * k));
    } else if (type == "int") {
      out.WriteInt(static_cast<int32_t>(static_cast<int64_t>(byDefault) + k));
    } else if (type == "uint") {
      out.WriteUInt(static_cast<uint32_t>(static_cast<int64_t>(byDefault) + k));
    } else if (type == "ulong") {
      out.WriteULong(static_cast<uint32_t>(static_cast<int64_t>(byDefault) + k));
    } else if (type == "byte") {
      out.WriteByte(static_cast<uint8_t>(static_cast<int64_t>(byDefault) + k));
    } else if (type == "int64") {
      out.WriteInt64(static_cast<int64_t>(byDefault) + k);
    } else if (type == "bool") {
      out.WriteBool(text != "true");
    } else if (type == "point") {
      const std::vector<double> xy = vq_varied::Numbers(text);
      out.WritePoint(DS_Point{static_cast<int32_t>((xy.size() > 0 ? xy[0] : 0) + k),
                              static_cast<int32_t>((xy.size() > 1 ? xy[1] : 0) + k)});
    } else if (type == "string") {
      const ds_string value = DsFromUtf8("varied " + VQ_StringValueName(recordClass, name));
      if (DS_JsonString(value) == text) throw std::logic_error(where + ": the varied string is the default");
      out.WriteString(value);
    } else if (type == "picture") {
      out.WriteString(DsFromUtf8("varied-" + std::to_string(k) + ".dll"));
      out.WriteInt64(1000 + k);
    } else if (type == "guid") {
      char guid[40];
      std::snprintf(guid, sizeof guid, "{%08X-0000-4000-8000-00000000C0DE}", static_cast<unsigned>(k));
      out.WriteString(DsFromUtf8(guid));
    } else if (type == "layer") {
      WriteClass(m_LayerClass, out);
    } else if (type == "objects") {
      const std::vector<std::string>& classes = ObjectsOf(name);
      out.WriteULong(static_cast<uint32_t>(classes.size()));
      for (const std::string& className : classes) WriteClass(className, out);
    } else {
      throw std::logic_error(where + ": no varied value of type " + type);
    }
  }

  const std::vector<std::string>& ObjectsOf(const std::string& name) {
    const auto found = m_ObjectLists.find(name);
    if (found == m_ObjectLists.end() || found->second.empty())
      throw std::logic_error("no objects are named for the list " + name);
    return found->second;
  }

  VQ_DescribeClass m_Describe;
  std::string m_LayerClass;
  std::map<std::string, std::vector<std::string>> m_ObjectLists;
  int m_Next = 0;
};

// A record, header included, split into its fields by the descriptions of the classes it holds
// (nested parts by their place, layers and objects by the class names their headers give): the
// fields in record order, each nested part's under its class, each list entry's under its number.
// Throws DS_DocumentError when the bytes do not hold what the descriptions say (too few, or some
// left over), std::logic_error for a record the descriptions cannot split.
inline std::vector<VQ_RecordField> VQ_SplitRecord(const std::vector<uint8_t>& record,
                                                  const VQ_DescribeClass& describe) {
  class Splitter {
   public:
    Splitter(const std::vector<uint8_t>& bytes, const VQ_DescribeClass& describe)
        : m_Bytes(bytes), m_Buffer(bytes.data(), bytes.size()), m_In(&m_Buffer), m_Describe(describe) {}

    std::vector<VQ_RecordField> Split() {
      Class("");
      if (m_In.Remaining() != 0) throw DS_DocumentError("bytes left after the record");
      return std::move(m_Fields);
    }

   private:
    void Class(const std::string& prefix) {
      const DS_ObjectHeader header = DS_ReadHeader(m_In);
      const std::string className = DsToUtf8(header.className);
      const DS_DeclaredRecords records = m_Describe(className);
      if (records.empty()) throw std::logic_error(prefix + ": " + className + " lists no record");
      Fields(records, className, header.version, prefix + className);
    }

    void Fields(const DS_DeclaredRecords& records, const std::string& key, uint32_t version,
                const std::string& path) {
      const DS_DeclaredRecord& record = vq_varied::RecordOf(records, key);
      for (const DS_DeclaredField& field : record.fields) {
        if (!field.versions.Holds(version)) continue;
        if (!field.step.empty()) throw std::logic_error(path + ": a step: " + field.step);
        if (!field.nestedClass.empty()) {
          const DS_ObjectHeader header = DS_ReadHeader(m_In);
          Fields(records, field.nestedKey, header.version,
                 path + "/" + (field.name.empty() ? field.nestedClass : field.name));
          continue;
        }
        const auto [type, count] = vq_varied::SplitType(field.type);
        if (type == "layer") {
          Class(path + "/" + field.name + "/");
        } else if (type == "objects") {
          const size_t items = Value(path, record.className, field.name, -1, "ulong");
          for (size_t i = 0; i < items; ++i) Class(path + "/" + field.name + "[" + std::to_string(i) + "]/");
        } else if (VQ_CountsBytes(record.className, field.name)) {
          Value(path, record.className, field.name, -1, "bytes");
        } else if (count == 0) {
          Value(path, record.className, field.name, -1, type);
        } else {
          for (size_t i = 0; i < count; ++i) Value(path, record.className, field.name, static_cast<int>(i), type);
        }
      }
    }

    // Reads one value and notes its bytes; a count for the types that hold one ("ulong", "bytes").
    size_t Value(const std::string& path, const std::string& recordClass, const std::string& name, int element,
                 const std::string& type) {
      const size_t start = Offset();
      size_t count = 0;
      if (type == "float" || type == "int" || type == "uint" || type == "ulong") {
        uint32_t v = 0;
        m_In.ReadUInt(v);
        count = v;
      } else if (type == "byte" || type == "bool") {
        uint8_t v = 0;
        m_In.ReadByte(v);
      } else if (type == "int64") {
        int64_t v = 0;
        m_In.ReadInt64(v);
      } else if (type == "point") {
        DS_Point v;
        m_In.ReadPoint(v);
      } else if (type == "string" || type == "guid") {
        ds_string v;
        m_In.ReadString(v);
      } else if (type == "picture") {
        ds_string name;
        int64_t stamp = 0;
        m_In.ReadString(name);
        m_In.ReadInt64(stamp);
      } else if (type == "bytes") {
        const uint32_t n = DS_ReadCount(m_In, 1);
        for (uint32_t i = 0; i < n; ++i) {
          uint8_t byte = 0;
          m_In.ReadByte(byte);
        }
      } else {
        throw std::logic_error(path + "/" + name + ": no value of type " + type);
      }
      VQ_RecordField field;
      field.path = path + "/" + name + (element < 0 ? "" : "[" + std::to_string(element) + "]");
      field.recordClass = recordClass;
      field.name = name;
      field.element = element;
      field.type = type;
      field.bytes.assign(m_Bytes.begin() + static_cast<std::ptrdiff_t>(start),
                         m_Bytes.begin() + static_cast<std::ptrdiff_t>(Offset()));
      m_Fields.push_back(std::move(field));
      return count;
    }

    size_t Offset() const { return m_Bytes.size() - m_In.Remaining(); }

    const std::vector<uint8_t>& m_Bytes;
    ResourceBuffer m_Buffer;
    DS_DocumentReader m_In;
    const VQ_DescribeClass& m_Describe;
    std::vector<VQ_RecordField> m_Fields;
  };
  return Splitter(record, describe).Split();
}
