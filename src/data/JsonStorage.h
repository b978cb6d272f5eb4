#pragma once

#include "data/JsonValue.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// What JSON values own: built texts and containers one by one, a parsed document
// as a whole.
struct JsonValue::Storage {
    enum class Holds : uint8_t { Document, Text, Array, Object };
    explicit Storage(Holds aHolds) : holds(aHolds) {}
    virtual ~Storage() = default;
    const Holds holds;
};

struct JsonBuiltText : JsonValue::Storage {
    explicit JsonBuiltText(QString aText) : Storage(Holds::Text), text(std::move(aText)) {}
    QString text;
};

struct JsonBuiltArray : JsonValue::Storage {
    JsonBuiltArray() : Storage(Holds::Array) {}
    std::vector<JsonValue> elements;
};

// The members' keys are views of the texts in `keys`: moving a QString keeps its
// characters where they are.
struct JsonBuiltObject : JsonValue::Storage {
    JsonBuiltObject() : Storage(Holds::Object) {}
    std::vector<JsonMember> members;
    std::vector<QString> keys;
};

// Hands out room for runs of adjacent nodes from a few large blocks instead of one
// allocation per container. The taker constructs the nodes; they are never destroyed,
// which is sound only because a document's nodes own nothing.
template <class Node> class JsonNodePool {
public:
    Node* take(size_t count) {
        if (count > fLeft)
            grow(count);
        Node* run = fNext;
        fNext += count;
        fLeft -= count;
        return run;
    }

private:
    static constexpr size_t kFirstBlock = 32;
    static constexpr size_t kLargestBlock = size_t{1} << 16;

    void grow(size_t count) {
        const size_t size = std::max(count, fNextBlock);
        fNextBlock = std::min(fNextBlock * 2, kLargestBlock);
        fBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size * sizeof(Node)));
        fNext = reinterpret_cast<Node*>(fBlocks.back().get()); // new[] aligns for any node
        fLeft = size;
    }

    std::vector<std::unique_ptr<std::byte[]>> fBlocks;
    size_t fNextBlock = kFirstBlock;
    Node* fNext = nullptr;
    size_t fLeft = 0;
};

// A parsed document: the text, unescaped in place, and every node. The nodes only
// point into it and own nothing themselves.
struct JsonDocument : JsonValue::Storage {
    JsonDocument() : Storage(Holds::Document) {}
    std::u16string text;
    JsonNodePool<JsonValue> elements;
    JsonNodePool<JsonMember> members;
};
